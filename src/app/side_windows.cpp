/*
 * Keeps at most one of each side window beside the main window, each held in a QPointer, so a
 * window that has been deleted is made anew on its next opening. The code directory comes one of
 * two ways: either m_read defers reading the local file to the first directory() call, or the
 * bundled directory is parsed at once while a pool thread downloads the host's copy. That copy is
 * posted back to this object's thread to replace m_directory. Picks in the lookup and the scan are
 * passed on as securityChosen.
 */
#include "app/side_windows.h"

#include <QThreadPool>
#include <QWidget>
#include <utility>

#include "about/about_window.h"
#include "archive/picture_window.h"
#include "archive/snapshot_folder.h"
#include "evaluation/evaluation_window.h"
#include "lookup/embedded_directory.h"
#include "lookup/wizard_window.h"
#include "scan/scan_window.h"

namespace zorvik {

SideWindows::SideWindows(QWidget* mainWindow, Prompter& prompter, std::filesystem::path dataDir)
    : m_mainWindow(mainWindow), m_prompter(prompter), m_dataDir(std::move(dataDir)) {}

SideWindows::~SideWindows() {
    endScan();
}

void SideWindows::stopScan() {
    if (m_scan) m_scan->stopScanning();
}

// Deleting through a QPointer that is null, because no scan was opened or it is gone already, does
// nothing, so this may run more than once.
void SideWindows::endScan() {
    // Its runner stops and joins its threads as it goes.
    delete m_scan;
}

FrmJp* SideWindows::lookup() const {
    return m_lookup;
}

FrmScan* SideWindows::scan() const {
    return m_scan;
}

void SideWindows::loadDirectory(const std::optional<std::string>& url, const Downloader& download,
                                QThreadPool& pool) {
    std::error_code missing;
    // A failing exists() check sets `missing` instead of throwing and counts as no file, which
    // leads to the download.
    if (!url || std::filesystem::exists(m_dataDir / "dmjx.txt", missing)) {
        // Without the host: a file removed meanwhile must not be downloaded on the GUI thread.
        m_read = [dataDir = m_dataDir, download] { return DMJX(dataDir, std::nullopt, download); };
        return;
    }
    // Until the queued result arrives, directory() returns this bundled copy.
    m_directory = parseDirectoryFile(zorvik_embedded_directory());
    // The pool thread never touches m_directory; the queued call assigns it on this object's
    // thread.
    pool.start([this, dataDir = m_dataDir, url, download] {
        CodeDirectory fetched = DMJX(dataDir, url, download);
        QMetaObject::invokeMethod(
            this, [this, fetched = std::move(fetched)]() mutable { m_directory = std::move(fetched); },
            Qt::QueuedConnection);
    });
}

const CodeDirectory& SideWindows::directory() const {
    // std::exchange empties m_read before the read runs, so the file is read on the first call
    // only.
    if (m_read) m_directory = std::exchange(m_read, nullptr)();
    return m_directory;
}

void SideWindows::openLookup(const QString& typed) {
    // A lookup that takes `typed` through typeAhead needs no further opening.
    if (m_lookup && m_lookup->typeAhead(typed)) return;
    if (!m_lookup) {
        m_lookup = new FrmJp(m_mainWindow, directory());
        // Connected only when the lookup is made, so each lookup has one connection.
        connect(m_lookup, &FrmJp::picked, this, [this](const CurrentSecurity& security) {
            emit securityChosen(security);
            m_mainWindow->raise();
            m_mainWindow->activateWindow();
        });
    }
    m_lookup->openWith(typed, m_mainWindow->frameGeometry());
}

void SideWindows::openPictures() {
    FrmPic::openOrSay(m_pictures, m_mainWindow, picFolder(m_dataDir), m_prompter);
}

void SideWindows::openEvaluation(const std::optional<EvaluationTable>& table,
                                 const CurrentSecurity& security) {
    FrmAI::open(m_evaluation, m_mainWindow, table, security);
}

void SideWindows::openScan(const std::function<ScanWindowDeps()>& deps) {
    FrmScan::open(m_scan, m_mainWindow, deps);
    // Shown without moving the security's watchlist record, unlike a click on the list.
    connect(m_scan, &FrmScan::securityChosen, this, &SideWindows::securityChosen, Qt::UniqueConnection);
}

void SideWindows::openAbout() {
    // Only a new box is shown here; later calls just bring the existing one forward.
    if (!m_about) {
        m_about = new FrmAB(m_mainWindow);
        m_about->show();
    }
    m_about->raise();
    m_about->activateWindow();
}

}  // namespace zorvik
