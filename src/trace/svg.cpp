#include "trace/svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

constexpr int width = 800, height = 500;
constexpr double left = 90, right = width - 30, top = 70, bottom = height - 60;
const char* const colours[] = {"#1f5fbf", "#c0392b", "#1e8449"};

std::string fmt(const char* f, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

std::string escaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

std::string text(double x, double y, const std::string& s, const std::string& extra = "")
{
    return "<text x=\"" + fmt("%.1f", x) + "\" y=\"" + fmt("%.1f", y) + "\"" + extra + ">" + s + "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, const std::string& style)
{
    return "<line x1=\"" + fmt("%.1f", x1) + "\" y1=\"" + fmt("%.1f", y1) + "\" x2=\"" + fmt("%.1f", x2)
           + "\" y2=\"" + fmt("%.1f", y2) + "\" " + style + "/>\n";
}

} // namespace

std::string svg(const std::string& subtitle, const std::vector<curve>& curves, double epsil)
{
    // the range: whole decades around every error, and epsil
    double lo = 1, hi = 1;
    std::size_t passes = 1;
    bool first = true;
    for (const auto& c : curves) {
        passes = std::max(passes, c.error.size());
        for (double e : c.error) {
            lo = first ? e : std::min(lo, e);
            hi = first ? e : std::max(hi, e);
            first = false;
        }
    }
    if (epsil > 0) {
        lo = std::min(lo, epsil);
        hi = std::max(hi, epsil);
    }
    int d_lo = static_cast<int>(std::floor(std::log10(lo)));
    int d_hi = static_cast<int>(std::ceil(std::log10(hi)));
    if (d_hi <= d_lo)
        d_hi = d_lo + 1;
    int n_max = static_cast<int>(std::max<std::size_t>(passes, 2));
    auto px = [&](double k) { return left + (k - 1) / (n_max - 1) * (right - left); };
    auto py = [&](double e) { return bottom - (std::log10(e) - d_lo) / (d_hi - d_lo) * (bottom - top); };

    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"500\" viewBox=\"0 0 800 500\" "
                    "font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"13\">\n"
                    "<title>Сходимость методов</title>\n"
                    "<rect width=\"800\" height=\"500\" fill=\"white\"/>\n";
    s += text(width / 2.0, 28, "Сходимость к корню уравнения e^x − e^(−x) − 2 = 0 в одинарной точности",
              " text-anchor=\"middle\" font-size=\"16\" font-weight=\"bold\"");
    s += text(width / 2.0, 50, escaped(subtitle), " text-anchor=\"middle\"");

    // decades on the y axis, passes on the x axis
    int every = (d_hi - d_lo + 9) / 10;
    for (int d = d_lo; d <= d_hi; d += every) {
        double y = py(std::pow(10.0, d));
        s += line(left, y, right, y, "stroke=\"#dddddd\"");
        s += "<text x=\"" + fmt("%.1f", left - 8) + "\" y=\"" + fmt("%.1f", y + 4)
             + "\" text-anchor=\"end\">10<tspan dy=\"-6\" font-size=\"10\">" + (d < 0 ? "−" : "")
             + std::to_string(std::abs(d)) + "</tspan></text>\n";
    }
    int step = std::max(1, (n_max + 11) / 12);
    for (int k = 1; k <= n_max; k += step) {
        double x = px(k);
        s += line(x, bottom, x, bottom + 5, "stroke=\"black\"");
        s += text(x, bottom + 20, std::to_string(k), " text-anchor=\"middle\"");
    }
    s += "<rect x=\"" + fmt("%.1f", left) + "\" y=\"" + fmt("%.1f", top) + "\" width=\"" + fmt("%.1f", right - left)
         + "\" height=\"" + fmt("%.1f", bottom - top) + "\" fill=\"none\" stroke=\"black\"/>\n";
    s += text((left + right) / 2, height - 18, "номер итерации k", " text-anchor=\"middle\"");
    s += text(24, (top + bottom) / 2, "погрешность |x_k − x*|, x* = ln(1 + √2)",
              " text-anchor=\"middle\" transform=\"rotate(-90 24 " + fmt("%.1f", (top + bottom) / 2) + ")\"");

    std::string legend;
    double ly = top + 18;
    if (epsil > 0) {
        double y = py(epsil);
        s += line(left, y, right, y, "stroke=\"#555555\" stroke-dasharray=\"6 4\"");
        legend += line(right - 260, ly, right - 230, ly, "stroke=\"#555555\" stroke-dasharray=\"6 4\"");
        std::ostringstream e;
        e << "epsil = " << epsil;
        legend += text(right - 222, ly + 4, e.str());
        ly += 20;
    }
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const char* colour = colours[i % 3];
        std::string points;
        std::string marks;
        for (std::size_t k = 0; k < curves[i].error.size(); ++k) {
            std::string x = fmt("%.1f", px(static_cast<double>(k + 1)));
            std::string y = fmt("%.1f", py(curves[i].error[k]));
            points += x + "," + y + " ";
            marks += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"3\"/>";
        }
        s += "<g fill=\"" + std::string(colour) + "\"><polyline fill=\"none\" stroke=\"" + colour
             + "\" stroke-width=\"2\" points=\"" + points + "\"/>" + marks + "</g>\n";
        legend += line(right - 260, ly, right - 230, ly, "stroke=\"" + std::string(colour) + "\" stroke-width=\"2\"");
        legend += text(right - 222, ly + 4, escaped(curves[i].name));
        ly += 20;
    }
    s += "<rect x=\"" + fmt("%.1f", right - 270) + "\" y=\"" + fmt("%.1f", top + 4) + "\" width=\"262\" height=\""
         + fmt("%.1f", ly - top - 6) + "\" fill=\"white\" fill-opacity=\"0.85\" stroke=\"#999999\"/>\n";
    s += legend;
    s += "</svg>\n";
    return s;
}
