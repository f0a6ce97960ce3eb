/*
 * Builds the drawing tool bar, which starts hidden: one checkable button per drawing kind in a
 * group that allows at most one checked, then a magnet button. The buttons and DrawingTools'
 * current tool follow each other both ways. A pressed button sets the tool, and a tool dropped by
 * DrawingTools pops its button up again without feeding back. The context menu of the selected
 * drawing changes one style attribute or deletes drawings. drawingsChanged redraws only when
 * DrawingTools reports a change.
 */
#include <QActionGroup>
#include <QColorDialog>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>

#include "app/chart_area.h"
#include "app/main_window.h"
#include "drawings/drawing_kind.h"

namespace zorvik {

void FrmMain::buildDrawingToolBar() {
    m_drawingBar = new QToolBar(QStringLiteral("画线工具"), this);
    m_drawingBar->setObjectName(QStringLiteral("drawingToolBar"));
    m_drawingBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_drawingBar);
    m_drawingBar->hide();
    auto* tools = new QActionGroup(m_drawingBar);
    // Pressing the checked button again unchecks it, which leaves no tool.
    tools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    DrawingTools& drawing = m_chart->drawingTools();
    for (DrawingKind kind : kAllDrawingKinds) {
        QAction* tool =
            m_drawingBar->addAction(QString::fromUtf8(toolLabel(kind).data(), toolLabel(kind).size()));
        tool->setObjectName(QStringLiteral("draw_") +
                            QString::fromUtf8(kindName(kind).data(), kindName(kind).size()));
        tool->setCheckable(true);
        tools->addAction(tool);
        connect(tool, &QAction::toggled, this, [this, kind, &drawing](bool on) {
            if (on) {
                drawing.setTool(kind);
            } else if (drawing.tool() == kind) {
                drawing.setTool(std::nullopt);
            }
            // A stroke under way is gone from the picture.
            m_chart->draw(true);
        });
    }
    // A finished drawing or Esc drops the tool: its button pops up again.
    connect(&drawing, &DrawingTools::toolChanged, this, [tools, &drawing] {
        if (drawing.tool()) return;
        if (QAction* checked = tools->checkedAction()) {
            // Blocked so that unchecking does not run the toggled handler, which would set the
            // tool and draw again.
            QSignalBlocker quiet(checked);
            checked->setChecked(false);
        }
    });
    m_drawingBar->addSeparator();
    QAction* magnet = m_drawingBar->addAction(QStringLiteral("磁吸"));
    magnet->setObjectName(QStringLiteral("magnet"));
    magnet->setCheckable(true);
    connect(magnet, &QAction::toggled, this, [this, &drawing](bool on) {
        drawing.setMagnet(on);
        // The magnet is saved with the preferences on every toggle.
        m_preferences.magnet = on;
        savePreferences();
    });
    // The panels give the tool bar its height.
    connect(m_drawingBar, &QToolBar::visibilityChanged, this, [this] { m_layout.request(); });
}

void FrmMain::toggleDrawingToolBar() {
    m_drawingBar->setVisible(!m_drawingBar->isVisible());
}

void FrmMain::drawingsChanged(bool changed) {
    if (changed) m_chart->draw(true);
}

void FrmMain::showDrawingMenu(const QPoint& global) {
    DrawingTools& tools = m_chart->drawingTools();
    const Drawing* drawing = tools.selected();
    // With no drawing selected there is no menu.
    if (!drawing) return;
    const DrawingStyle style = drawing->style;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("drawingMenu"));
    QAction* color = menu.addAction(QStringLiteral("颜色…"));
    QMenu* widths = menu.addMenu(QStringLiteral("线宽"));
    QAction* thin = widths->addAction(QStringLiteral("1"));
    QAction* thick = widths->addAction(QStringLiteral("2"));
    thin->setCheckable(true);
    thick->setCheckable(true);
    (style.width == 2 ? thick : thin)->setChecked(true);
    QAction* dashed = menu.addAction(QStringLiteral("虚线"));
    dashed->setCheckable(true);
    dashed->setChecked(style.dashed);
    QAction* locked = menu.addAction(QStringLiteral("锁定"));
    locked->setCheckable(true);
    locked->setChecked(style.locked);
    menu.addSeparator();
    QAction* remove = menu.addAction(QStringLiteral("删除"));
    QAction* removeAll = menu.addAction(QStringLiteral("删除本股全部画线"));
    // Unlike the price menu, this runs modally, and the menu lives on the stack until the choice
    // is made.
    QAction* chosen = menu.exec(global);
    if (!chosen) return;
    DrawingStyle changed = style;
    if (chosen == color) {
        const QColor picked = QColorDialog::getColor(QColor(style.color.r, style.color.g, style.color.b),
                                                     this, QStringLiteral("颜色"));
        // A cancelled colour dialog changes nothing.
        if (!picked.isValid()) return;
        changed.color = Rgb{picked.red(), picked.green(), picked.blue()};
    } else if (chosen == thin || chosen == thick) {
        changed.width = chosen == thick ? 2 : 1;
    } else if (chosen == dashed) {
        // Each choice changes one attribute of the copied style, toggled from its value when the
        // menu opened.
        changed.dashed = !style.dashed;
    } else if (chosen == locked) {
        changed.locked = !style.locked;
    } else if (chosen == remove) {
        drawingsChanged(tools.deleteSelected());
        return;
    } else if (chosen == removeAll) {
        drawingsChanged(tools.deleteAll());
        return;
    }
    drawingsChanged(tools.restyle(changed));
}

}  // namespace zorvik
