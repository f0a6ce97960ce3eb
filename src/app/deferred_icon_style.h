#pragma once

#include <QProxyStyle>

namespace zorvik {

/// The application's own style with one change: the icon of a menu bar's or
/// tool bar's overflow button is read when it is first painted, not when
/// the bar is made. Reading it reads a picture file and, to find its format,
/// the description of every image format plugin installed: a start-up cost
/// for a button that shows only when a window is too narrow for its bar.
class DeferredIconStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace zorvik
