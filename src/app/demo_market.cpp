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
    stop();
}

void DemoMarket::stop() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(2000)) m_process.kill();
        m_process.waitForFinished(1000);
    }
    m_baseUrl.clear();
}

std::optional<QString> DemoMarket::fail(QString* error, const QString& reason) {
    *error = reason;
    stop();  // a server that did not come up right is not left listening
    return std::nullopt;
}

std::optional<QString> DemoMarket::start(QString* error) {
    if (m_process.state() == QProcess::Running && !m_baseUrl.isEmpty()) return m_baseUrl;
    const QString script = serverScript();
    if (script.isEmpty()) return fail(error, QStringLiteral("the demo market server script was not found"));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Standard input stays a pipe from this process; its end tells the server
    // that this process is gone when nothing else could.
    m_process.start(QStringLiteral("python3"), {script, QStringLiteral("--port"), QStringLiteral("0"),
                                                QStringLiteral("--until-stdin-closes")});
    if (!m_process.waitForStarted(5000))
        return fail(error, QStringLiteral("python3 could not be started: ") + m_process.errorString());
    // The server prints "PORT <n>" as its first line once it listens.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000))
            return fail(error, QStringLiteral("the demo market server did not report its port"));
    }
    const QString line = QString::fromLatin1(m_process.readLine()).trimmed();
    const QStringList words = line.split(QLatin1Char(' '));
    bool ok = false;
    const int port = words.size() == 2 && words[0] == QLatin1String("PORT") ? words[1].toInt(&ok) : 0;
    if (!ok || port <= 0) return fail(error, QStringLiteral("the demo market server answered: ") + line);
    m_baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
    return m_baseUrl;
}

}  // namespace zorvik
