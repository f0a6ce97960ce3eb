#pragma once

#include <QFont>

namespace zorvik {

/// The face of every text the program draws: "SimSun" where it exists, else
/// the fontconfig fallback for Chinese text.
QFont baseFont();

}  // namespace zorvik
