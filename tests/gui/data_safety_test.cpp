#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <random>

#include "app/main_window.h"
#include "archive/snapshot_folder.h"
#include "lookup/code_directory.h"
#include "market/curl_fetcher.h"
#include "storage/atomic_file.h"
#include "storage/text_codec.h"
#include "support/child_process.h"
#include "support/fake_market_process.h"
#include "support/qt_file_versions.h"
#include "support/qt_recording_prompter.h"
#include "support/qt_test_main.h"

using namespace zorvik;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The read-only case re-runs this executable as an unprivileged user; these
// variables tell the child which folder to use and which user to become.
constexpr char kReadOnlyFolderVariable[] = "ZORVIK_TEST_READ_ONLY_FOLDER";
constexpr char kRunAsUserVariable[] = "ZORVIK_TEST_RUN_AS_UID";
// The stand-in server runs in the privileged parent: the unprivileged copy may
// not be allowed to read the server's script in the source tree.
constexpr char kMarketUrlVariable[] = "ZORVIK_TEST_MARKET_URL";
constexpr uid_t kUnprivilegedUid = 65534;  // "nobody"

// my.txt as a close writes it for a list holding only the default record, in GBK.
const std::string kDefaultWatchlistFile = "000001,\xC9\xCF\xD6\xA4\xD6\xB8\xCA\xFD,sh000001|\r\n";

std::string bytesOf(const fs::path& path) {
    return readWholeFile(path).value_or("<missing>");
}

// Names in a folder that the atomic writer left behind: "<name>.tmp-XXXXXX".
QStringList temporaryFiles(const fs::path& folder) {
    return QDir(QString::fromStdString(folder.string())).entryList({QStringLiteral("*.tmp-*")}, QDir::Files);
}

QStringList folderEntries(const fs::path& folder) {
    return QDir(QString::fromStdString(folder.string())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

bool takesNewFiles(const fs::path& folder) {
    QFile probe(QString::fromStdString((folder / "probe").string()));
    if (!probe.open(QIODevice::WriteOnly)) return false;
    probe.remove();
    return true;
}

fs::path folderOf(const QTemporaryDir& dir) {
    return dir.path().toStdString();
}

Settings settingsFor(const std::string& marketUrl, const fs::path& dataDir) {
    Settings settings;
    settings.sinaUrl = settings.tencentUrl = settings.quoteUrl = marketUrl;
    settings.directoryUrl = marketUrl;
    settings.dataDir = dataDir;
    return settings;
}

}  // namespace

// What happens to the user's files when writing is cut short, impossible, or
// the program is asked to end from outside.
class DataSafetyTest : public QObject {
    Q_OBJECT

    CurlFetcher m_network;

    std::unique_ptr<FrmMain> openWindow(const Settings& settings, RecordingPrompter& prompter) {
        auto window = std::make_unique<FrmMain>(MainWindowDeps{
            settings, &m_network, &prompter, [](const std::string& url) { return fetchRawOk(url); }});
        window->resize(1200, 800);
        window->show();
        if (!QTest::qWaitFor([&] { return window->viewsDrawn() >= 1 && !window->viewRunning(); }, 30000))
            return nullptr;
        return window;
    }

    // The read-only scenario proper; the folder must refuse writes by now.
    void useReadOnlyFolder(const fs::path& dataDir, const std::string& marketUrl) {
        const std::string watchlistBefore = bytesOf(dataDir / "my.txt");
        const std::string directoryBefore = bytesOf(dataDir / "dmjx.txt");
        RecordingPrompter prompter;
        std::unique_ptr<FrmMain> window = openWindow(settingsFor(marketUrl, dataDir), prompter);
        QVERIFY(window);
        QVERIFY(window->isEnabled());
        QCOMPARE(window->watchlist().size(), size_t(2));
        QCOMPARE(window->codeDirectory().size(), size_t(2));
        // No bar store this run, and the status line says so.
        QVERIFY(!window->hasStore());
        QVERIFY2(window->statusText().contains(QStringLiteral("无法打开本地数据")),
                 qPrintable(window->statusText()));

        // Adding is kept in memory; the failed save is not reported.
        window->findChild<QAction*>(QStringLiteral("munINX2"))->trigger();
        window->findChild<QAction*>(QStringLiteral("munDM"))->trigger();
        QCOMPARE(window->watchlist().size(), size_t(3));
        QVERIFY(prompter.messages.isEmpty());

        // A snapshot says it was not saved, and why.
        window->findChild<QAction*>(QStringLiteral("munSAP"))->trigger();
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY2(prompter.messages[0].startsWith(QStringLiteral("图形未能保存：")),
                 qPrintable(prompter.messages[0]));

        QVERIFY(window->close());
        QVERIFY(!window->isVisible());
        window.reset();
        QCOMPARE(bytesOf(dataDir / "my.txt"), watchlistBefore);
        QCOMPARE(bytesOf(dataDir / "dmjx.txt"), directoryBefore);
        QCOMPARE(folderEntries(dataDir), (QStringList{QStringLiteral("dmjx.txt"), QStringLiteral("my.txt")}));
    }

private slots:
    void killedWhileWritingLeavesTheOldOrTheNewFile_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("my.txt") << QStringLiteral("my.txt");
        QTest::newRow("dmjx.txt") << QStringLiteral("dmjx.txt");
        QTest::newRow("snapshot") << QStringLiteral("snapshot");
    }

    // A helper rewrites the file in a loop through the program's own writer
    // and is killed at a random moment, again and again.
    void killedWhileWritingLeavesTheOldOrTheNewFile() {
        QFETCH(QString, file);
        const RewrittenFile kind = *rewrittenFileNamed(file.toStdString());
        QTemporaryDir referenceDirs[2];
        QTemporaryDir dataDir;
        std::string expected[2];
        for (int v = 0; v < 2; ++v) {
            const FileVersions reference(kind, folderOf(referenceDirs[v]));
            QVERIFY(!reference.write(v));
            expected[v] = bytesOf(reference.path());
        }
        QVERIFY(expected[0] != expected[1]);
        const CodeDirectory expectedDirectory[2] = {parseDirectoryFile(expected[0]),
                                                    parseDirectoryFile(expected[1])};
        const FileVersions versions(kind, folderOf(dataDir));
        QVERIFY(!versions.write(0));
        const fs::path folder = versions.path().parent_path();

        // Kills go on until a few have landed mid-write (each leaves a
        // temporary file behind), which is what the test must prove; about
        // two in five do, so the bound is never the limit in practice.
        constexpr int kMidWriteKills = 3;
        constexpr int kMaxKills = 100;
        std::mt19937 random(20261211u + static_cast<unsigned>(kind));
        std::uniform_int_distribution<int> delayUs(0, 40000);
        int left[2] = {0, 0};
        int midWrite = 0;
        int kills = 0;
        for (; kills < kMaxKills && midWrite < kMidWriteKills; ++kills) {
            {
                ChildProcess writer({ZORVIK_WRITE_LOOP, file.toStdString(), dataDir.path().toStdString()});
                QVERIFY(writer.waitForLine("writing", 10s));
                ::usleep(static_cast<useconds_t>(delayUs(random)));
                QVERIFY(writer.sendSignal(SIGKILL));
                const std::optional<int> status = writer.waitForExit(10s);
                QVERIFY(status);
                QVERIFY2(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL,
                         "the write loop ended by itself");
            }

            const std::string content = bytesOf(versions.path());
            const int version = content == expected[0] ? 0 : content == expected[1] ? 1 : -1;
            QVERIFY2(version >= 0,
                     qPrintable(QStringLiteral("kill %1 left %2 bytes").arg(kills).arg(content.size())));
            ++left[version];
            // The file also reads as that version through the program's reader.
            switch (kind) {
                case RewrittenFile::Watchlist: {
                    Watchlist read;
                    read.MYGU(versions.path());
                    QVERIFY(read.records() == versions.watchlist(version).records());
                    break;
                }
                case RewrittenFile::Directory: {
                    const CodeDirectory read = DMJX(folder, std::nullopt, {});
                    QVERIFY(!read.empty());
                    QVERIFY(read == expectedDirectory[version]);
                    break;
                }
                case RewrittenFile::Snapshot: {
                    QImage read;
                    QVERIFY(read.load(QString::fromStdString(versions.path().string()), "PNG"));
                    QCOMPARE(read.width(), version == 0 ? 1000 : 900);
                    // The image manager lists the snapshot and nothing the writer left behind.
                    QCOMPARE(listSnapshots(folder),
                             std::vector<std::string>{std::string(kRewrittenSnapshotName)});
                    break;
                }
            }
            // A kill between the temporary file's creation and the rename
            // leaves it behind; nothing reads it, and nothing removes it.
            const QStringList leftovers = temporaryFiles(folder);
            QVERIFY(leftovers.size() <= 1);
            if (!leftovers.isEmpty()) {
                ++midWrite;
                QVERIFY(
                    QFile::remove(QString::fromStdString((folder / leftovers[0].toStdString()).string())));
            }
        }
        qInfo(
            "%s: %d kills; left version 0 %d times, version 1 %d times; %d kills mid-write left a "
            "temporary file",
            qPrintable(file), kills, left[0], left[1], midWrite);
        QVERIFY2(midWrite == kMidWriteKills, "too few kills landed while a file was being written");
    }

    // Writes fail in a folder the user cannot write to: nothing is lost, the
    // program keeps working and closes. Root writes anywhere, so as root the
    // check runs in a copy of this test dropped to an unprivileged user.
    void readOnlyDataFolderLosesNothing() {
        if (qEnvironmentVariableIsSet(kReadOnlyFolderVariable)) {
            const uid_t uid = static_cast<uid_t>(qEnvironmentVariableIntValue(kRunAsUserVariable));
            if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0)
                QSKIP("cannot drop to an unprivileged user here");
            const fs::path dataDir = qEnvironmentVariable(kReadOnlyFolderVariable).toStdString();
            if (takesNewFiles(dataDir)) QSKIP("the folder still takes new files");
            useReadOnlyFolder(dataDir, qEnvironmentVariable(kMarketUrlVariable).toStdString());
            return;
        }

        QTemporaryDir top;
        const fs::path dataDir = folderOf(top) / "data";
        fs::create_directory(dataDir);
        const std::string watchlist =
            utf8ToGbk("399001,深证成指,sz399001|000001,上证指数,sh000001|") + "\r\n";
        const std::string directory = utf8ToGbk("600000,浦发银行,PFYH$000001,平安银行,PAYH$") + "\r\n";
        QVERIFY(!writeFileAtomically(dataDir / "my.txt", watchlist));
        QVERIFY(!writeFileAtomically(dataDir / "dmjx.txt", directory));
        for (const char* name : {"my.txt", "dmjx.txt"}) ::chmod((dataDir / name).c_str(), 0444);
        ::chmod(dataDir.c_str(), 0555);
        ::chmod(folderOf(top).c_str(), 0755);
        const auto writable = qScopeGuard([&] { ::chmod(dataDir.c_str(), 0755); });

        FakeMarketProcess market;
        if (::geteuid() == 0) {
            ChildProcess child(zorvik::qtest::rerunThisTest("readOnlyDataFolderLosesNothing"),
                               {{"QT_QPA_PLATFORM", "offscreen"},
                                {kReadOnlyFolderVariable, dataDir.string()},
                                {kRunAsUserVariable, std::to_string(kUnprivilegedUid)},
                                {kMarketUrlVariable, market.baseUrl()}});
            const std::optional<int> status = child.waitForExit(60s);
            const QString log = QString::fromStdString(child.output());
            QVERIFY2(status && WIFEXITED(*status), qPrintable(log));
            // A skip of the unprivileged copy is this test's skip, with its reason.
            const qsizetype skipped = log.indexOf(QStringLiteral("SKIP   : "));
            if (skipped >= 0) {
                const qsizetype reason = log.indexOf(QStringLiteral("() "), skipped) + 3;
                QSKIP(qPrintable(QStringLiteral("as an unprivileged user: ") +
                                 log.mid(reason, log.indexOf('\n', reason) - reason)));
            }
            QVERIFY2(
                WEXITSTATUS(*status) == 0 &&
                    log.contains(QStringLiteral("PASS   : DataSafetyTest::readOnlyDataFolderLosesNothing")),
                qPrintable(log));
        } else {
            if (takesNewFiles(dataDir)) QSKIP("the folder still takes new files");
            useReadOnlyFolder(dataDir, market.baseUrl());
        }
        QCOMPARE(bytesOf(dataDir / "my.txt"), watchlist);
        QCOMPARE(bytesOf(dataDir / "dmjx.txt"), directory);
    }

    void terminationSignalsSaveTheWatchlist_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<bool>("twoRecords");     // my.txt holds two records before the start
        QTest::addColumn<bool>("holdFirstView");  // the signal comes while the first view loads
        QTest::newRow("SIGTERM, no my.txt") << SIGTERM << false << false;
        QTest::newRow("SIGTERM during a load, two records") << SIGTERM << true << true;
        QTest::newRow("SIGINT") << SIGINT << false << false;
        QTest::newRow("SIGHUP") << SIGHUP << false << true;
    }

    // The real program: a termination signal closes it like the user does,
    // which saves the watchlist, and it ends with status 0.
    void terminationSignalsSaveTheWatchlist() {
        QFETCH(int, signalNumber);
        QFETCH(bool, twoRecords);
        QFETCH(bool, holdFirstView);
        FakeMarketProcess market;
        if (holdFirstView) QVERIFY(market.addFault("delay1.5", "scale=30&", 1));
        QTemporaryDir dataDir;
        const fs::path myTxt = folderOf(dataDir) / "my.txt";
        std::string expected = kDefaultWatchlistFile;
        if (twoRecords) {
            expected = utf8ToGbk("600519,贵州茅台,sh600519|399001,深证成指,sz399001|") + "\r\n";
            QVERIFY(!writeFileAtomically(myTxt, expected));
        }

        ChildProcess program({ZORVIK_GUI_BINARY}, {{"QT_QPA_PLATFORM", "offscreen"},
                                                   {"ZORVIK_DATA_DIR", dataDir.path().toStdString()},
                                                   {"ZORVIK_SINA_URL", market.baseUrl()},
                                                   {"ZORVIK_TENCENT_URL", market.baseUrl()},
                                                   {"ZORVIK_QUOTE_URL", market.baseUrl()},
                                                   {"ZORVIK_DIRECTORY_URL", market.baseUrl()}});
        // dmjx.txt is stored while the window is built, after the handlers are in place.
        QTRY_VERIFY_WITH_TIMEOUT(fs::exists(folderOf(dataDir) / "dmjx.txt"), 20000);
        if (!twoRecords) QVERIFY(!fs::exists(myTxt));
        // With the first view held, the signal comes once its delayed
        // download has reached the server, so it lands during the load.
        if (holdFirstView) QTRY_COMPARE_WITH_TIMEOUT(market.faultsTaken().value_or(-1), 1, 20000);
        QVERIFY(program.sendSignal(signalNumber));
        const std::optional<int> status = program.waitForExit(30s);
        QVERIFY2(status, "the program did not end");
        QVERIFY2(WIFEXITED(*status), qPrintable(QStringLiteral("ended by signal %1").arg(WTERMSIG(*status))));
        QCOMPARE(WEXITSTATUS(*status), 0);
        QCOMPARE(bytesOf(myTxt), expected);
        QVERIFY(temporaryFiles(folderOf(dataDir)).isEmpty());
    }

    // At logout the session manager asks for the data; the watchlist is saved
    // by the same member a close uses.
    void sessionLogoutSavesTheWatchlist() {
#ifdef QT_NO_SESSIONMANAGER
        QSKIP("Qt without session management");
#else
        FakeMarketProcess market;
        QTemporaryDir dataDir;
        RecordingPrompter prompter;
        std::unique_ptr<FrmMain> window =
            openWindow(settingsFor(market.baseUrl(), folderOf(dataDir)), prompter);
        QVERIFY(window);
        const fs::path myTxt = folderOf(dataDir) / "my.txt";
        QVERIFY(!fs::exists(myTxt));
        // Disconnecting succeeds only for a connection that was made.
        QVERIFY(QObject::disconnect(qApp, &QGuiApplication::commitDataRequest, window.get(),
                                    &FrmMain::saveWatchlist));
        window->saveWatchlist();
        QCOMPARE(bytesOf(myTxt), kDefaultWatchlistFile);
#endif
    }
};

ZORVIK_QTEST_MAIN(DataSafetyTest)
#include "data_safety_test.moc"
