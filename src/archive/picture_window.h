#pragma once

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/snapshot_name.h"
#include "qt/qt_prompter.h"

class QAction;
class QLabel;
class QListWidget;
class QMenuBar;

namespace zorvik {

/// The image manager FrmPic, captioned "图形管理": the snapshots of the pic
/// folder listed on the left (LST_PIC), the chosen one stretched over the rest
/// of the window (PIC_TB), its description on the caption-only menu item
/// munPIC, whose click deletes it after a Yes/No question. Destroyed when
/// closed; every opening lists the folder anew.
class FrmPic final : public QWidget {
    Q_OBJECT
public:
    /// Design size in twips; the window opens maximised.
    static constexpr int kWidthTwips = 18150;
    static constexpr int kHeightTwips = 9720;

    /// Lists the folder at once (MYPIC, TRPC, PCLS) with PicCurrent = 0; the
    /// first resize shows that snapshot.
    FrmPic(QWidget* parent, std::filesystem::path picDir, Prompter& prompter);

    /// Opens the manager the way the menu item and F2 do: when the folder holds
    /// at least one file of any name the window in `slot` is brought forward,
    /// or a new one created into `slot` and shown maximised, without blocking;
    /// otherwise the message "没有保存图形!" and no window.
    static void openOrSay(QPointer<FrmPic>& slot, QWidget* parent, const std::filesystem::path& picDir,
                          Prompter& prompter);

    QListWidget* LST_PIC = nullptr;
    QLabel* PIC_TB = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* munPIC = nullptr;

    /// Listed file names (UTF-8, no folder), in listing order.
    const std::vector<std::string>& picFiles() const { return m_picFiles; }
    /// Index into picFiles() of the snapshot on show.
    int picCurrent() const { return m_picCurrent; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Rebuilds the file list from the folder; false when the window was
    /// destroyed by events run meanwhile.
    bool MYPIC();
    void TRPC();
    void PCLS();
    /// Loads entry PicCurrent into PIC_TB and captions munPIC with it.
    void showCurrent();
    void deleteCurrent();

    std::filesystem::path m_picDir;
    Prompter& m_prompter;
    std::vector<std::string> m_picFiles;
    std::vector<FileNameParts> m_picParts;
    int m_picCurrent = 0;
};

}  // namespace zorvik
