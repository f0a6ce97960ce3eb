/*
 * Builds the single font for all drawn text: SimSun first, with two Chinese-text families as
 * fallbacks.
 */
#include "qt/base_font.h"

#include <QStringList>

namespace zorvik {

QFont baseFont() {
    QFont font(QStringLiteral("SimSun"));
    font.setStyleHint(QFont::AnyStyle);
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    return font;
}

}  // namespace zorvik
