/*
 * Turns the `key: value` summaries of many runs into a Markdown report, three gnuplot data files
 * and the script that draws them. A `Run` keeps its summary as text, and its accessors read
 * numbers and lists out of it on demand, giving 0 or nothing where the text does not read. The
 * constructor first gathers the figures per wave, and the writers then turn these and the runs
 * into text; their order matters, since the first assigns the Markdown that the next two append
 * to. `ChartScript` works on the finished object and takes its wave marks and bar width from what
 * the constructor stored.
 */
#include "app/BalanceReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>

#include "platform/core/NumberText.h"

namespace rollway {
namespace {

/// The value at fraction `q` of the values, between neighbours.
double Quantile(std::vector<double> values, double q) {
  // Without this return, `size() - 1` below would wrap round to a huge unsigned number.
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double position = q * static_cast<double>(values.size() - 1);
  const auto low = static_cast<std::size_t>(position);
  // The upper neighbour is capped at the last value, which is where `q` = 1 or a single value
  // lands. For 10, 20, 40, 80 and `q` = 0.25 the position is 0.75, so the result is 10 + (20 - 10)
  // * 0.75 = 17.5.
  const std::size_t high = std::min(low + 1, values.size() - 1);
  return values[low] + (values[high] - values[low]) * (position - static_cast<double>(low));
}

// A percentage, with 0 for an empty whole, so a report on no runs prints zeros instead of dividing
// by zero.
double Share(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

// Splits at any white space and drops empty words; the list values of a summary and the header of
// the histogram data are both read this way.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

/// What each way of ending means to a designer, in the order the table lists them.
struct EndCause {
  const char* key;
  const char* meaning;
};
// The keys are compared with a run's `end-cause` as whole strings, so they must match what the run
// prints. A run with another cause appears in no row, and the shares then add up to less than 100.
constexpr EndCause kEndCauses[] = {
    {"obstacle", "an obstacle met without a shield"},
    {"fall", "off the path, or into a falling zone"},
    {"time", "the time limit, still rolling"},
};

}  // namespace

// Splits each line at its first ": ", so a value may itself contain one. Lines of neither form are
// skipped, and a key that comes twice keeps its last value.
BalanceReport::Run BalanceReport::Run::Parse(std::uint64_t seed, const std::string& output) {
  Run run;
  run.seed = seed;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find(": ");
    if (colon != std::string::npos) {
      run.values[line.substr(0, colon)] = line.substr(colon + 2);
    } else if (!line.empty() && line.back() == ':') {
      run.values[line.substr(0, line.size() - 1)] = "";  // a key with nothing after it
    }
  }
  return run;
}

// Asks only whether the keys are there, not whether their values read. A run stored with no values
// at all fails here, which is how an unplayed run is told from a played one.
bool BalanceReport::Run::Complete() const {
  return values.contains("distance") && values.contains("level") && values.contains("end-cause");
}

double BalanceReport::Run::Number(const std::string& key) const {
  const auto found = values.find(key);
  if (found == values.end()) return 0;
  return platform::ParseNumber<double>(found->second).value;  // 0 for what does not read
}

std::string BalanceReport::Run::Text(const std::string& key) const {
  const auto found = values.find(key);
  return found == values.end() ? "" : found->second;
}

std::string BalanceReport::Run::EndCause() const { return Text("end-cause"); }

// A level of 0, or one that does not read, counts as wave 1, so the result less one is a valid
// index into `waves_`.
int BalanceReport::Run::Wave() const { return std::max(1, static_cast<int>(Number("level"))); }

std::vector<std::pair<double, double>> BalanceReport::Run::WaveStarts() const {
  std::vector<std::pair<double, double>> starts;
  // The words have the form distance@seconds: "120.5@14 260@31" gives (120.5, 14) and (260, 31).
  // The constructor takes entry 0 as the start of wave 1, entry 1 as that of wave 2, and so on.
  for (const std::string& word : Words(Text("wave-starts"))) {
    const std::size_t at = word.find('@');
    if (at == std::string::npos) continue;
    const auto distance = platform::ParseNumber<double>(word.substr(0, at));
    const auto seconds = platform::ParseNumber<double>(word.substr(at + 1));
    if (distance && seconds) starts.emplace_back(distance.value, seconds.value);
  }
  return starts;
}

std::map<std::string, int> BalanceReport::Run::Encounters() const {
  std::map<std::string, int> encounters;
  for (const std::string& word : Words(Text("encounters"))) {
    // The last '=' separates the count, so a name may contain one: "a=b=3" is 3 pieces of "a=b". A
    // name listed twice has its counts added up.
    const std::size_t at = word.rfind('=');
    if (at == std::string::npos || at == 0) continue;
    const auto count = platform::ParseNumber<int>(word.substr(at + 1));
    if (count && count.value > 0) encounters[word.substr(0, at)] += count.value;
  }
  return encounters;
}

BalanceReport::BalanceReport(const std::vector<Run>& runs, const Settings& settings)
    : runCount_(runs.size()) {
  int lastWave = 1;
  // With no runs this stays 1, so the wave table still has one row, filled with zeros.
  for (const Run& run : runs) lastWave = std::max(lastWave, run.Wave());
  // Every wave some run reached, and none after the last reached: no empty wave at the end.
  waves_.resize(static_cast<std::size_t>(lastWave));
  for (std::size_t w = 0; w < waves_.size(); ++w) {
    const int wave = static_cast<int>(w) + 1;
    WaveFigures& figures = waves_[w];
    std::vector<double> distances, seconds;
    for (const Run& run : runs) {
      // A run counts as reaching its last wave and every wave before it, but as ending only in the
      // last, and not there if time ran out. Runs ending in wave 1 by a fall, in wave 3 by an
      // obstacle and in wave 3 by time give wave 1 three reached and one ended, wave 3 two reached
      // and one ended.
      if (run.Wave() < wave) continue;
      ++figures.reached;
      if (run.Wave() == wave && run.EndCause() != "time") ++figures.ended;
      const auto starts = run.WaveStarts();
      // A run that ends before the first gate reaches wave 1 without a recorded start, so the
      // medians may rest on fewer runs than `reached` counts.
      if (starts.size() > w) {
        distances.push_back(starts[w].first);
        seconds.push_back(starts[w].second);
      }
    }
    figures.started = !distances.empty();
    figures.startDistance = Quantile(distances, 0.5);
    figures.startSeconds = Quantile(seconds, 0.5);
  }
  // `WriteOverview` must come first because it replaces `markdown_`. The wave table and the charts
  // read `waves_`, which has to be filled by now.
  WriteOverview(runs, settings);
  WriteWaves(runs, settings);
  WriteTemplates(runs);
  WriteCharts(runs);
}

void BalanceReport::WriteOverview(const std::vector<Run>& runs, const Settings& settings) {
  const double count = static_cast<double>(runs.size());
  std::string& out = markdown_;
  out = fmt::format("# Balance: {} autopilot runs of up to {} s\n\n", runs.size(), settings.seconds);
  // The last seed is the first plus the runs asked for, less one: from 1 with 30 runs it is 30.
  // The count is taken as at least 1, so the range never runs backwards.
  out += fmt::format("Seeds {} to {}; one run per program, {} at once.", settings.seedFrom,
                     settings.seedFrom + static_cast<std::uint64_t>(std::max(settings.requested, 1)) - 1,
                     settings.jobs);
  if (static_cast<int>(runs.size()) < settings.requested) {
    out += fmt::format(" {} runs could not be played and are left out.",
                       settings.requested - static_cast<int>(runs.size()));
  }
  out +=
      "\n\n> These figures are the built-in autopilot's skill, not a player's: it reads the path ahead "
      "and steers by rule, so where it fails hints at where players will, and how often says little "
      "about how often they do.\n";

  std::vector<double> distances, waves, rates;
  double diamonds = 0, minutes = 0;
  for (const Run& run : runs) {
    distances.push_back(run.Number("distance"));
    waves.push_back(run.Wave());
    const double runMinutes = run.Number("game-seconds") / 60;
    diamonds += run.Number("diamonds");
    minutes += runMinutes;
    // A run of no length has no rate and is kept out of the quartiles, though its diamonds still
    // count in the total.
    if (runMinutes > 0) rates.push_back(run.Number("diamonds") / runMinutes);
  }
  out += "\n| | lower quartile | median | upper quartile |\n|---|---|---|---|\n";
  out += fmt::format("| distance (M) | {:.0f} | {:.0f} | {:.0f} |\n", Quantile(distances, 0.25),
                     Quantile(distances, 0.5), Quantile(distances, 0.75));
  out += fmt::format("| wave reached | {:.1f} | {:.1f} | {:.1f} |\n", Quantile(waves, 0.25),
                     Quantile(waves, 0.5), Quantile(waves, 0.75));
  out += fmt::format("| diamonds per minute | {:.1f} | {:.1f} | {:.1f} |\n", Quantile(rates, 0.25),
                     Quantile(rates, 0.5), Quantile(rates, 0.75));

  out += "\n## How runs end\n\n| end | runs | share |\n|---|---|---|\n";
  for (const EndCause& cause : kEndCauses) {
    const auto ended =
        std::count_if(runs.begin(), runs.end(), [&](const Run& run) { return run.EndCause() == cause.key; });
    out += fmt::format("| {} ({}) | {} | {:.0f} % |\n", cause.key, cause.meaning, ended,
                       Share(static_cast<double>(ended), count));
  }

  const auto saved =
      std::count_if(runs.begin(), runs.end(), [](const Run& run) { return run.Number("shield-saves") > 0; });
  const double saves = std::accumulate(runs.begin(), runs.end(), 0.0, [](double sum, const Run& run) {
    return sum + run.Number("shield-saves");
  });
  out += fmt::format(
      "\n## What the shield saved\n\nRuns the shield saved at least once: {} of {} ({:.0f} %); hits it took "
      "in "
      "all: {:.0f}.\n",
      saved, runs.size(), Share(static_cast<double>(saved), count), saves);

  // This rate pools all runs, so long runs weigh more than in the quartiles above. With 10
  // diamonds in 1 minute and 10 in 4 minutes, the median of the rates is 6.25 but the pooled rate
  // is 20 / 5 = 4.
  const double perMinute = minutes > 0 ? diamonds / minutes : 0.0;
  out += fmt::format("\n## Economy\n\nDiamonds per minute over all runs: {:.1f}.", perMinute);
  // A price of 0 drops the sentence, and a rate of 0 drops its second half, which would divide by
  // it. At 300 diamonds and 20 a minute it reads 15.0 minutes.
  if (settings.continuePrice > 0) {
    out += fmt::format(" A continue costs {} diamonds", settings.continuePrice);
    if (perMinute > 0) {
      out += fmt::format(": {:.1f} minutes of play at this rate.", settings.continuePrice / perMinute);
    } else {
      out += ".";
    }
  }
  out += "\n";
}

void BalanceReport::WriteWaves(const std::vector<Run>&, const Settings& settings) {
  std::string& out = markdown_;
  out +=
      "\n## Waves\n\nGate N (the \"LEVEL N\" banner) opens wave N; the first wave's figures hold from the "
      "start, so a run that ends before the first gate ends in wave 1. The death rate is the share of the "
      "runs reaching a wave that end in it (a run still rolling at the time limit does not count).\n\n| wave "
      "| what it sets | starts at (median) | runs reaching it | ending in it | "
      "death rate |\n|---|---|---|---|---|---|\n";
  for (std::size_t w = 0; w < waves_.size(); ++w) {
    const WaveFigures& figures = waves_[w];
    std::string changes = "—";
    if (!settings.waveChanges.empty()) {
      // The last entry holds for the waves after it: with five entries, wave 6 and later read "as
      // wave 5".
      changes = w < settings.waveChanges.size() ? settings.waveChanges[w]
                                                : fmt::format("as wave {}", settings.waveChanges.size());
    }
    const std::string start =
        figures.started ? fmt::format("{:.0f} M, {:.1f} s", figures.startDistance, figures.startSeconds)
                        : "—";
    out += fmt::format("| {} | {} | {} | {} | {} | {:.0f} % |\n", w + 1, changes, start, figures.reached,
                       figures.ended, Share(figures.ended, figures.reached));
  }
}

void BalanceReport::WriteTemplates(const std::vector<Run>& runs) {
  std::map<std::string, std::pair<int, int>> pieces;  // template: encounters, ends
  for (const Run& run : runs) {
    for (const auto& [name, count] : run.Encounters()) pieces[name].first += count;
    // The ending piece is matched to the encounters by name alone. One that no run listed as met
    // still gets a row, with 0 encounters.
    if (run.EndCause() != "time") ++pieces[run.Text("ended-by")].second;
  }
  std::vector<std::pair<std::string, std::pair<int, int>>> rows(pieces.begin(), pieces.end());
  const auto perHundred = [](const std::pair<int, int>& p) {
    // Ends without encounters rate as infinite, so such a row sorts ahead of others with as many
    // ends; the table shows a dash for it.
    return p.first > 0 ? 100.0 * p.second / p.first : (p.second > 0 ? INFINITY : 0.0);
  };
  // Most ends first, then the higher rate: 4 ends in 50 encounters (8.0) come before 4 in 200
  // (2.0). Full ties keep the map's order by name, which the stable sort preserves.
  std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
    return std::pair(a.second.second, perHundred(a.second)) >
           std::pair(b.second.second, perHundred(b.second));
  });
  markdown_ +=
      "\n## Where runs end, by template\n\nEncounters count the pieces of each template the ball reached; a "
      "template that is met often ends more runs for that alone.\n\n| template | encounters | runs ended | "
      "ends per 100 encounters |\n|---|---|---|---|\n";
  for (const auto& [name, figures] : rows) {
    const std::string rate = figures.first > 0 ? fmt::format("{:.1f}", perHundred(figures)) : "—";
    markdown_ += fmt::format("| {} | {} | {} | {} |\n", name, figures.first, figures.second, rate);
  }
  markdown_ += "\n![survival](survival.png)\n\n![deaths](deaths.png)\n\n![distance](distance.png)\n";
}

void BalanceReport::WriteCharts(const std::vector<Run>& runs) {
  // Survival against distance, counting a run stopped by the time limit as alive up to where it
  // stopped and unknown after (Kaplan–Meier): the share of runs still alive at each distance.
  std::vector<std::pair<double, bool>> ends;  // distance, whether the run died there
  for (const Run& run : runs) ends.emplace_back(run.Number("distance"), run.EndCause() != "time");
  std::sort(ends.begin(), ends.end());
  std::string survival = "0 100\n";
  double alive = 1;
  std::size_t atRisk = ends.size();
  // Each pass takes all runs that stopped at one distance. Deaths at 100 and 300 and a time-out at
  // 200 give 66.67 % after 100, no step at 200, and 0 % after 300, where only one run was still at
  // risk.
  for (std::size_t i = 0; i < ends.size();) {
    std::size_t j = i;
    int deaths = 0;
    while (j < ends.size() && ends[j].first == ends[i].first) deaths += ends[j++].second ? 1 : 0;
    if (deaths > 0) {
      // Two points at the same distance, before and after the drop, make the line fall straight
      // down instead of sloping from the previous step.
      survival += fmt::format("{} {:.2f}\n", ends[i].first, 100 * alive);
      alive *= 1.0 - static_cast<double>(deaths) / static_cast<double>(atRisk);
      survival += fmt::format("{} {:.2f}\n", ends[i].first, 100 * alive);
    }
    // Lowered only after the step, so the runs that stopped here, timed out ones too, still count
    // among those at risk at this distance.
    atRisk -= j - i;
    i = j;
  }
  // Carries the curve level to the farthest run, which shows when that run was stopped by time.
  if (!ends.empty()) survival += fmt::format("{} {:.2f}\n", ends.back().first, 100 * alive);
  chartData_["survival.dat"] = survival;

  std::string deaths;
  for (std::size_t w = 0; w < waves_.size(); ++w)
    deaths += fmt::format("{} {:.2f}\n", w + 1, Share(waves_[w].ended, waves_[w].reached));
  chartData_["deaths.dat"] = deaths;

  double longest = 1;
  for (const Run& run : runs) longest = std::max(longest, run.Number("distance"));
  // Whole units, at least 1, so that 20 bins cover the longest run: 1230 gives 61.5, rounded up to
  // 62.
  const double binWidth = std::max(1.0, std::ceil(longest / 20));
  // The 21st bin takes a run lying exactly on the upper edge: with a longest run of 1200 the width
  // is 60, and 1200 / 60 is index 20.
  std::vector<int> bins(21, 0);
  for (const Run& run : runs)
    ++bins[std::min<std::size_t>(20,
                                 static_cast<std::size_t>(std::max(0.0, run.Number("distance")) / binWidth))];
  // Gnuplot skips this line as a comment, but `ChartScript` reads the width from its fourth word,
  // so the wording must keep that place.
  std::string histogram = fmt::format("# bin width {}\n", binWidth);
  for (std::size_t i = 0; i < bins.size(); ++i)
    histogram += fmt::format("{} {}\n", (static_cast<double>(i) + 0.5) * binWidth, bins[i]);
  chartData_["distance.dat"] = histogram;
}

std::string BalanceReport::ChartScript(const std::string& folder,
                                       std::string (*quote)(const std::string&)) const {
  const auto file = [&](const char* name) { return quote(folder + "/" + name); };
  // The waves' median starting distances, marked on the distance charts.
  std::string boundaries;
  for (std::size_t w = 0; w < waves_.size(); ++w) {
    // Without a recorded start the distance is just the default 0, which would put a false mark at
    // the origin.
    if (!waves_[w].started) continue;
    boundaries += fmt::format(
        "set arrow from {0},graph 0 to {0},graph 1 nohead dt 2 lc rgb '#777777'\n"
        "set label 'wave {1}' at {0},graph 0.97 offset 0.4,0 font ',9' tc rgb '#333333' front\n",
        waves_[w].startDistance, w + 1);
  }
  double binWidth = 1;
  if (const auto found = chartData_.find("distance.dat"); found != chartData_.end()) {
    const auto words = Words(found->second);
    if (words.size() >= 4) binWidth = platform::ParseNumber<double>(words[3]).value;
  }
  // Gnuplot's settings last from one plot to the next, so the wave marks are unset before the
  // death chart and set again for the distance chart, and the tick spacing goes back to automatic.
  // The last wave's number is joined to ".6" as text: 5 waves end the axis at 5.6, just past the
  // last bar. Bars take 0.9 of a bin's width, which leaves gaps between them.
  return fmt::format(
      "set terminal png size 900,520\nset grid ytics\nset key off\n"
      "set output {out_survival}\nset title 'Share of runs still alive ({runs} runs)'\n"
      "set xlabel 'distance (M)'\nset ylabel 'alive (%)'\nset xrange [0:*]\nset yrange [0:105]\n{boundaries}"
      "plot {survival} using 1:2 with lines lw 2 lc rgb '#2f7d32'\n"
      "unset arrow\nunset label\n"
      "set output {out_deaths}\nset title 'Death rate per wave'\nset xlabel 'wave'\nset ylabel "
      "'runs reaching the wave that end in it (%)'\nset xrange [0.4:{last_wave}.6]\nset yrange [0:*]\nset "
      "xtics 1\n"
      "set style fill solid 0.8 border -1\nset boxwidth 0.7 relative\n"
      "plot {deaths} using 1:2 with boxes lc rgb '#c0392b'\n"
      "set output {out_distance}\nset title 'Distance reached ({runs} runs)'\nset xlabel 'distance (M)'\n"
      "set ylabel 'runs'\nset xrange [0:*]\nset yrange [0:*]\nset xtics autofreq\nset boxwidth {width} "
      "absolute\n"
      "{boundaries}plot {distance} using 1:2 with boxes lc rgb '#3a7bd5'\n",
      fmt::arg("out_survival", file("survival.png")), fmt::arg("runs", runCount_),
      fmt::arg("boundaries", boundaries), fmt::arg("survival", file("survival.dat")),
      fmt::arg("out_deaths", file("deaths.png")), fmt::arg("deaths", file("deaths.dat")),
      fmt::arg("out_distance", file("distance.png")), fmt::arg("width", binWidth * 0.9),
      fmt::arg("distance", file("distance.dat")), fmt::arg("last_wave", waves_.size()));
}

}  // namespace rollway
