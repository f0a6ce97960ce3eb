#include "evaluation/evaluation_list.h"

#include "chart/chart_palette.h"
#include "format/number_text.h"

namespace zorvik {

Rgb evaluationRowColor(int row) {
    // The trend rows take the colours of their lines in the chart.
    if (row == 9) return palette::white;
    switch (row % 3) {
        case 0:
            return palette::mainTrend;
        case 1:
            return palette::secondaryTrend;
        default:
            return palette::ma60;
    }
}

std::string evaluationCaption(const CurrentSecurity& security) {
    return security.name + security.code + " 多周期 多维度\u3000趋势测评";
}

EvaluationList evaluationList(const EvaluationTable& table, const RowOrder& order,
                              const CurrentSecurity& security) {
    EvaluationList list;
    list.clipboardText = evaluationCaption(security) + "\n\r";
    double price = table[9].value.value_or(0.0);
    for (int i = 0; i < 10; ++i) {
        EvaluationLine& line = list.lines[i];
        // An order from outside is clamped to a real row rather than read past the table.
        line.row = (order[i] >= 0 && order[i] < 10) ? order[i] : 9;
        const EvaluationRow& row = table[line.row];
        double value = row.value.value_or(0.0);
        double direction = row.direction.value_or(0.0);
        line.color = evaluationRowColor(line.row);
        if (direction == 1) {
            line.arrow = "↑";
            ++list.bullCount;
        } else if (direction == -1) {
            line.arrow = "↓";
            ++list.bearCount;
        }
        line.clipboardLine = fixedText(value, 3) + line.arrow + " " + row.label.value_or("");
        line.text = line.clipboardLine;
        // With no price there is nothing to measure against: no distance, no vote.
        if (price != 0.0) {
            double d = (value / price - 1.0) * 100.0;
            line.distancePercent = d;
            if (d > 0) {
                ++list.bearCount;
            } else if (d < 0) {
                ++list.bullCount;
            }
            line.text += " " + fixedText(d, 2) + "%";
        }
        list.clipboardText += line.clipboardLine + "\r";
    }
    return list;
}

}  // namespace zorvik
