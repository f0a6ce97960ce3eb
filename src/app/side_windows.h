#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "chart/chart_results.h"
#include "lookup/code_directory.h"
#include "market/current_security.h"

class QThreadPool;
class QWidget;

namespace zorvik {

class FrmAB;
class FrmAI;
class FrmJp;
class FrmPic;
class FrmScan;
class Prompter;
struct ScanWindowDeps;

/// The windows the main window opens beside it, one of each at a time and
/// kept for the next opening: the lookup with the code directory it
/// searches, the picture browser, the trend evaluation, the scan and the
/// About box.
class SideWindows final : public QObject {
    Q_OBJECT
public:
    SideWindows(QWidget* mainWindow, Prompter& prompter, std::filesystem::path dataDir);
    /// Ends the scan as endScan does.
    ~SideWindows() override;

    /// Asks the scan under way to end at once (the program is closing).
    void stopScan();
    /// Ends the scan and waits for its threads: before what they read, the
    /// main window's clock and settings, goes.
    void endScan();

    /// The code directory: dmjx.txt when it is there, read when first
    /// needed (not on the way to the first view); else the bundled one while
    /// the directory host's is downloaded on `pool`, so that a host that
    /// does not answer holds nothing.
    void loadDirectory(const std::optional<std::string>& url, const Downloader& download, QThreadPool& pool);
    const CodeDirectory& directory() const;

    /// Opens the lookup with `typed` as its text; keys typed in a burst before
    /// it has the focus go on its text.
    void openLookup(const QString& typed);
    void openPictures();
    void openEvaluation(const std::optional<EvaluationTable>& table, const CurrentSecurity& security);
    void openScan(const std::function<ScanWindowDeps()>& deps);
    void openAbout();

    FrmJp* lookup() const;
    FrmScan* scan() const;

signals:
    /// A security was picked in the lookup or the scan: the main window shows it.
    void securityChosen(const zorvik::CurrentSecurity& security);

private:
    QWidget* m_mainWindow;
    Prompter& m_prompter;
    std::filesystem::path m_dataDir;
    mutable CodeDirectory m_directory;
    /// Reads the directory at the first directory() call; empty once read.
    mutable std::function<CodeDirectory()> m_read;
    QPointer<FrmJp> m_lookup;
    QPointer<FrmAI> m_evaluation;
    QPointer<FrmPic> m_pictures;
    QPointer<FrmAB> m_about;
    QPointer<FrmScan> m_scan;
};

}  // namespace zorvik
