#include "evaluation/draw_ai.h"

#include <string>

#include "chart/chart_palette.h"

namespace zorvik {

namespace {

// The bulls take the colour of rising candles, the bears that of falling ones.
constexpr Rgb kBullColor = palette::rising;
constexpr Rgb kBearColor = palette::falling;

// Nine trend rows with two votes each: the most one side can get.
constexpr double kMostVotes = 18;
constexpr double kBarLength = 3600;
constexpr double kBarTop = 3950;
constexpr double kBarBottom = 4300;

}  // namespace

EvaluationList DRAW_AI(Surface& surface, const EvaluationTable& table, const RowOrder& order,
                       const CurrentSecurity& security) {
    EvaluationList list = evaluationList(table, order, security);
    surface.clear(palette::background);
    surface.text({200, 50}, "价格 方向\u3000周期\u3000维度\u3000现价幅度", palette::white,
                 kEvaluationTextPoints, true);
    for (int i = 0; i < 10; ++i) {
        const EvaluationLine& line = list.lines[i];
        surface.text({150, 450.0 + 350.0 * i}, line.text, line.color, kEvaluationTextPoints, true);
    }
    double boundary = list.bullCount / kMostVotes * kBarLength;
    surface.rect({50, kBarTop}, {boundary, kBarBottom}, kBullColor);
    surface.rect({boundary, kBarTop}, {kBarLength, kBarBottom}, kBearColor);
    surface.text({150, 4350}, "多方" + std::to_string(list.bullCount), palette::white, kEvaluationTextPoints,
                 true);
    surface.text({boundary, 4350}, "空方 " + std::to_string(list.bearCount), palette::white,
                 kEvaluationTextPoints, true);
    return list;
}

}  // namespace zorvik
