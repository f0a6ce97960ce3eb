#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "app/main_window.h"

namespace zorvik {

/// The real main window on `dataDir`, its bars from `network` (the services'
/// addresses unreachable, the code directory the bundled one), sized
/// 1200 x 800 and shown; the caller waits for its first view.
inline std::unique_ptr<FrmMain> fixtureWindow(const QString& dataDir, Fetcher& network, Prompter& prompter) {
    Settings settings;
    settings.sinaUrl = settings.tencentUrl = "http://127.0.0.1:9";
    settings.dataDir = dataDir.toStdString();
    auto window = std::make_unique<FrmMain>(MainWindowDeps{
        settings, &network, &prompter, [](const std::string&) { return std::optional<std::string>(); }});
    window->resize(1200, 800);
    window->show();
    return window;
}

}  // namespace zorvik
