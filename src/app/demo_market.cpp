#include "app/demo_market.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zorvik {
namespace {

// The server script: beside the installed program first, then in the source tree.
QString serverScript() {
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString candidates[] = {
        appDir + QStringLiteral("/../share/zorvik/fake_market.py"),
        QStringLiteral(ZORVIK_SOURCE_DIR "/tests/fake_market/fake_market.py"),
    };
    for (const QString& path : candidates)
        if (QFileInfo::exists(path)) return QDir::cleanPath(path);
    return {};
}

}  // namespace

DemoMarket::~DemoMarket() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(2000)) m_process.kill();
        m_process.waitForFinished(1000);
    }
}

std::optional<QString> DemoMarket::start(QString* error) {
    const QString script = serverScript();
    if (script.isEmpty()) {
        *error = QStringLiteral("the demo market server script was not found");
        return std::nullopt;
    }
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("python3"), {script, QStringLiteral("--port"), QStringLiteral("0")});
    if (!m_process.waitForStarted(5000)) {
        *error = QStringLiteral("python3 could not be started: ") + m_process.errorString();
        return std::nullopt;
    }
    // The server prints "PORT <n>" as its first line once it listens.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000)) {
            *error = QStringLiteral("the demo market server did not report its port");
            return std::nullopt;
        }
    }
    const QString line = QString::fromLatin1(m_process.readLine()).trimmed();
    const QStringList words = line.split(QLatin1Char(' '));
    bool ok = false;
    const int port = words.size() == 2 && words[0] == QLatin1String("PORT") ? words[1].toInt(&ok) : 0;
    if (!ok || port <= 0) {
        *error = QStringLiteral("the demo market server answered: ") + line;
        return std::nullopt;
    }
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

}  // namespace zorvik
