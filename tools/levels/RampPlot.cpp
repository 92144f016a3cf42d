/*
 * Writes the picture as one SVG string, from top to bottom in painting order. drawRamp first finds
 * the scale of both panels from the levels, then draws their frames, the summary text from
 * TableRamp::figures, the marks of each level and the legend. Panel turns a level number and a
 * value into coordinates, so frames and marks share one scale.
 */
#include "RampPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "LevelData.h"

namespace {

// The plotting area is 760 - 52 - 16 = 692 units wide; the left margin has room for the axis
// labels.
constexpr double kWidth = 760, kPanelHeight = 220, kLeft = 52, kRight = 16, kTop = 28, kGap = 64;
constexpr const char* kNormalColour = "#2b6cd2";
constexpr const char* kLoopColour = "#d2452b";
constexpr const char* kMultiBeginColour = "#2f9e44";

// The arguments go on to snprintf, so they must be plain values that match the format: a
// std::string has to be passed as a C string. Text beyond 511 characters is cut off.
std::string format(const char* fmt, auto... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

const char* colourOf(int kind) {
    switch (kind) {
        case LevelData::LEVEL_LOOP: return kLoopColour;
        case LevelData::LEVEL_MULTIBEGIN: return kMultiBeginColour;
        default: return kNormalColour;
    }
}

// One panel: a value per level on a scale from 0 to `top`, drawn as points (with a bar from
// `low` to `high` when given) in the kind's colour.
struct Panel {
    double y0;  // top edge
    double top;
    const char* title;
    const char* axis;

    // Each level gets an equal column and is drawn at its middle, hence the 0.5. With 100 levels,
    // level 1 lies at 52 + 692 * 0.5 / 100 = 55.46.
    double x(int number, int count) const {
        return kLeft + (kWidth - kLeft - kRight) * (number - 0.5) / count;
    }
    // SVG's y grows downwards, so the value is turned over: 0 lies on the bottom edge and `top` on
    // the upper one. Values outside the scale are drawn on the edge.
    double y(double value) const { return y0 + kPanelHeight * (1.0 - std::clamp(value / top, 0.0, 1.0)); }

    std::string frame(int count) const {
        std::string svg = format("<text x=\"%.0f\" y=\"%.0f\" font-size=\"13\">%s</text>\n", kLeft, y0 - 8, title);
        svg += format("<rect x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" height=\"%.0f\" fill=\"none\" stroke=\"#888\"/>\n",
                      kLeft, y0, kWidth - kLeft - kRight, kPanelHeight);
        // One line per whole unit. `top` is a whole number, so the last line meets the upper edge.
        for (int tick = 0; tick <= static_cast<int>(top); ++tick) {
            svg += format("<line x1=\"%.0f\" x2=\"%.0f\" y1=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", kLeft,
                          kWidth - kRight, y(tick), y(tick));
            svg += format("<text x=\"%.0f\" y=\"%.1f\" font-size=\"10\" text-anchor=\"end\">%s%d</text>\n", kLeft - 4,
                          y(tick) + 3, axis, tick);
        }
        for (int n = 10; n <= count; n += 10)
            svg += format("<text x=\"%.1f\" y=\"%.0f\" font-size=\"10\" text-anchor=\"middle\">%d</text>\n", x(n, count),
                          y0 + kPanelHeight + 12, n);
        return svg;
    }
};

}  // namespace

std::string drawRamp(const std::vector<LevelRamp>& levels) {
    const int count = static_cast<int>(levels.size());
    // At least one unit high, so an empty table or one with only zeros does not lead to a division
    // by zero in Panel::y.
    double topD = 1, topSolutions = 1;
    for (const LevelRamp& l : levels) {
        // Taken from the 90th percentile and not from D, so that the bars fit as well. A highest
        // value of 2.3 gives a scale up to 3.
        topD = std::max(topD, std::ceil(l.difficulty.high));
        // A level without solutions counts as 1, since log10 of 0 is minus infinity. 350 solutions
        // give 2.54, so the axis goes up to 1e3.
        topSolutions = std::max(topSolutions, std::ceil(std::log10(static_cast<double>(std::max(1LL, l.solutions)))));
    }
    const Panel dPanel{kTop, topD, "D: log10 of the model player's mean bridges put down (bar: 10th to 90th percentile)", ""};
    // Starts at 28 + 220 + 64 = 312; the gap holds the upper panel's level numbers and summary
    // line.
    const Panel sPanel{kTop + kPanelHeight + kGap, topSolutions, "Accepted placements of the bridges", "1e"};
    const double height = sPanel.y0 + kPanelHeight + 56;

    std::string svg = format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                             "font-family=\"sans-serif\">\n<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n",
                             kWidth, height);
    // Later elements cover earlier ones in SVG, so the frames come before the marks.
    svg += dPanel.frame(count) + sPanel.frame(count);
    const RampFigures f = TableRamp::figures(levels);
    svg += format("<text x=\"%.0f\" y=\"%.0f\" font-size=\"11\">rank correlation of D with the level number "
                  "%.3f, %zu spikes, %d drops of more than %.1f, the last %d hold %d of the %d highest D</text>\n",
                  kLeft, kTop + kPanelHeight + 26, f.rankCorrelation, f.spikes.size(), f.bigDrops, TableRamp::kBigDrop,
                  TableRamp::kLastLevels, f.lastTenAmongHardest, TableRamp::kLastLevels);
    svg += format("<text x=\"%.0f\" y=\"%.0f\" font-size=\"11\">%zu levels with more than %lld accepted placements"
                  "</text>\n",
                  kLeft, sPanel.y0 + kPanelHeight + 26, f.manySolutions.size(), TableRamp::kFewSolutions);
    for (const LevelRamp& l : levels) {
        // Serves both panels, because x does not depend on a panel's own fields.
        const double x = dPanel.x(l.number, count);
        const char* colour = colourOf(l.kind);
        svg += format("<line x1=\"%.1f\" x2=\"%.1f\" y1=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-opacity=\"0.35\"/>\n", x,
                      x, dPanel.y(l.difficulty.low), dPanel.y(l.difficulty.high), colour);
        svg += format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"2.6\" fill=\"%s\"/>\n", x, dPanel.y(l.difficulty.d), colour);
        const double solutions = std::log10(static_cast<double>(std::max(1LL, l.solutions)));
        // Made 2 units taller than the value, so a level with one solution or none, where the
        // logarithm is 0, still shows a stub. The foot stays on the zero line.
        svg += format("<rect x=\"%.1f\" y=\"%.1f\" width=\"3\" height=\"%.1f\" fill=\"%s\"/>\n", x - 1.5,
                      sPanel.y(solutions) - 2, sPanel.y(0) - sPanel.y(solutions) + 2, colour);
    }
    const double legendY = height - 12;
    const char* names[] = {"normal", "loop", "multi-begin"};
    const char* colours[] = {kNormalColour, kLoopColour, kMultiBeginColour};
    // names and colours are matched by index, so both must keep the same order.
    for (int k = 0; k < 3; ++k) {
        const double lx = kLeft + 110.0 * k;
        svg += format("<circle cx=\"%.0f\" cy=\"%.0f\" r=\"4\" fill=\"%s\"/><text x=\"%.0f\" y=\"%.0f\" "
                      "font-size=\"11\">%s</text>\n",
                      lx, legendY - 4, colours[k], lx + 8, legendY, names[k]);
    }
    svg += format("<text x=\"%.0f\" y=\"%.0f\" font-size=\"11\">level number</text>\n", kWidth - 120, legendY);
    svg += "</svg>\n";
    return svg;
}
