#pragma once

#include <QSize>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/main_window.h"

namespace zorvik {

/// The day panel's place in the start-up view (30 minutes, 60 minutes, day).
inline constexpr int kDayPanel = 2;

/// What the main window needs to run on `dataDir` with its bars from the
/// services at `baseUrl` through `network`, and no directory host; a test
/// adds its clock, refresh tick or store limits.
inline MainWindowDeps standInDeps(const std::string& baseUrl, const std::filesystem::path& dataDir,
                                  Fetcher& network, Prompter& prompter) {
    Settings settings;
    settings.sinaUrl = settings.tencentUrl = settings.quoteUrl = baseUrl;
    settings.dataDir = dataDir;
    return MainWindowDeps{settings, &network, &prompter,
                          [](const std::string&) { return std::optional<std::string>(); }};
}

/// The main window made from `deps`, sized `size` and shown; the caller
/// waits for its first view.
inline std::unique_ptr<FrmMain> shownWindow(MainWindowDeps deps, QSize size) {
    auto window = std::make_unique<FrmMain>(std::move(deps));
    window->resize(size);
    window->show();
    return window;
}

/// The real main window on `dataDir`, its bars from `network` (the services'
/// addresses unreachable, the code directory the bundled one), sized
/// 1200 x 800 and shown; the caller waits for its first view.
inline std::unique_ptr<FrmMain> fixtureWindow(const QString& dataDir, Fetcher& network, Prompter& prompter) {
    return shownWindow(standInDeps("http://127.0.0.1:9", dataDir.toStdString(), network, prompter),
                       {1200, 800});
}

}  // namespace zorvik
