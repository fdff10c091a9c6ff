/*
 * Turns a passphrase, a profile and word sources into an encrypted template, stopping at the first
 * stage that fails. buildTemplate checks the passphrase, loads and generates the model, validates
 * it, writes it to a temporary file, then reads that file back and compares it with the model in
 * memory. Renaming onto the target comes after these checks, followed by the picture list, the
 * digest and a text summary. One BuildResult is filled along the way, and its status tells the
 * caller which kind of stage stopped.
 */
#include "content/Build.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "content/Store.h"
#include "content/Text.h"

namespace content {

// Counts the characters by kind and fails at the first one outside the allowed set: lowercase
// letters, space, quotes, the backslash, control and non-ASCII bytes. As the length is fixed, 12
// digits leave 27 characters to share between capitals and punctuation, with at least one of both.
bool validPassphrase(const std::string& key) {
    int digits = 0, letters = 0, punct = 0;
    for (char c : key) {
        if (isDigit(c)) ++digits;
        else if (isUpper(c)) ++letters;
        else if (c > 0x20 && c < 0x7F && !isLower(c) && c != '\'' && c != '"' && c != '\\') ++punct;
        else return false;
    }
    return key.size() == 39 && digits == 12 && letters > 0 && punct > 0;
}

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Gives a prefix to which "/name" can be added: "out/CDB.db" gives "out", a bare "CDB.db" gives
// ".", and "/CDB.db" gives an empty string, so a file in the root still gets a single slash.
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Distribution of letters, words and sides per band of the difficulty curve.
std::string bandSummary(const Model& m) {
    struct Stats {
        std::map<int, int> letters, sides;
        int puzzles = 0, minWords = 99, maxWords = 0, words = 0;
    };
    // The map prints the bands in label order. Padding the first id to four places makes text
    // order match numeric order, since a space sorts before a digit, and "daily" sorts after
    // "childlevels".
    std::map<std::string, Stats> bands;
    auto take = [&](const std::string& label, const Table& t, const Row& r, const char* colsCol, const char* countCol) {
        Stats& s = bands[label];
        int n = static_cast<int>(r[t.col(countCol)].i);
        ++s.puzzles;
        ++s.letters[static_cast<int>(r[t.col("Word")].s.size())];
        ++s.sides[static_cast<int>(std::max(r[t.col("NumOfRows")].i, r[t.col(colsCol)].i))];
        s.minWords = std::min(s.minWords, n);
        s.maxWords = std::max(s.maxWords, n);
        s.words += n;
    };
    const Table& wd = *m.find("WordData");
    for (const Row& r : wd.rows) {
        const Band& b = bandOf(static_cast<int>(r[wd.col("Childlevelid")].i));
        char label[32];
        std::snprintf(label, sizeof label, "childlevels %4d-%-4d", b.first, b.last);
        take(label, wd, r, "NumOfColumns", "NumOfWords");
    }
    const Table& dd = *m.find("DailyPuzzleData");
    for (const Row& r : dd.rows) take("daily puzzles       ", dd, r, "NumOfCols", "NumberOfWords");
    std::ostringstream out;
    for (const auto& [label, s] : bands) {
        out << "  " << label << ": " << s.puzzles << " puzzles; letters";
        for (auto [k, n] : s.letters) out << " " << k << ":" << n;
        char words[64];
        // The division is defined because a Stats entry first appears in take, which counts a
        // puzzle at once.
        std::snprintf(words, sizeof words, "; words %d-%d (mean %.1f); sides", s.minWords, s.maxWords,
                      static_cast<double>(s.words) / s.puzzles);
        out << words;
        for (auto [k, n] : s.sides) out << " " << k << ":" << n;
        out << "\n";
    }
    return out.str();
}

bool writeText(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    {
        // The inner block destroys the stream, which flushes and closes it, before the rename
        // gives the file its final name.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!(f << text)) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

BuildResult buildTemplate(const BuildOptions& options, const std::string& outPath) {
    BuildResult result;
    const auto start = Clock::now();
    if (!validPassphrase(options.key)) {
        result.status = kInputError;
        result.error = "the passphrase must be 39 printable ASCII characters: capitals, 12 digits and punctuation";
        return result;
    }
    // A pointer, since the reference from loadSources is obtained inside the try block yet still
    // needed for the pictures and the summary.
    const Sources* sources = nullptr;
    Model model;
    auto t = Clock::now();
    double tLoad = 0, tGenerate = 0, tValidate = 0, tWrite = 0, tCheck = 0;
    try {
        sources = &loadSources(options.sources);
        tLoad = seconds(t);
        t = Clock::now();
        model = generate(options.profile, *sources);
        tGenerate = seconds(t);
    } catch (const std::exception& e) {
        result.status = kInputError;
        result.error = e.what();
        return result;
    }
    t = Clock::now();
    const Expectations expect = expectationsFor(options.profile);
    result.findings = validate(model, expect);
    tValidate = seconds(t);
    if (!result.findings.empty()) {
        result.status = kValidationFailed;
        return result;
    }

    const std::string tmp = outPath + ".tmp";
    // Failures from here up to the rename go through this helper, which removes the partial
    // template and its journal. It fills the shared result and returns a copy of it.
    auto writeFailed = [&](const std::string& why) {
        std::remove(tmp.c_str());
        std::remove((tmp + "-journal").c_str());
        result.status = kWriteFailed;
        result.error = why;
        return result;
    };
    t = Clock::now();
    std::string error;
    if (!writeModel(model, tmp, options.key, &error)) return writeFailed(error);
    tWrite = seconds(t);
    t = Clock::now();
    // Self-check: the file as the game will see it.
    result.findings = checkFile(tmp, options.key);
    Model back;
    if (result.findings.empty()) {
        if (!readModel(tmp, options.key, back, &error)) return writeFailed(error);
        if (!(back == model)) return writeFailed("the file read back differs from the generated content");
        result.findings = validate(back, expect);
    }
    tCheck = seconds(t);
    if (!result.findings.empty()) {
        // The returned copy is ignored here; the call is made for the clean-up and the status, and
        // the findings already in result stay with it.
        writeFailed("the written file fails its checks");
        return result;
    }
    result.digest = digest(back);

    std::ostringstream pictures;
    // The asset tool draws each picture from its row: a place's scene by its kind, a badge by its name.
    pictures << "file\tkind\tseed\tname\n";
    std::map<std::string, std::string> kindOf;
    for (const auto& [kind, list] : sources->placesByKind)
        for (const Place& p : list) kindOf.emplace(p.name, kind);
    const Table& place = *model.find("Place");
    for (const Row& r : place.rows) {
        const std::string& name = r[place.col("Place")].s;
        pictures << r[place.col("Img")].s << "\t" << kindOf[name] << "\t" << r[0].i << "\t" << name << "\n";
    }
    const Table& badges = *model.find("Badges");
    for (const Row& r : badges.rows)
        pictures << r[badges.col("Image")].s << "\tbadge\t" << r[0].i << "\t" << r[badges.col("Name")].s << "\n";
    const std::string dir = directoryOf(outPath);
    // The temporary file lies beside the target, so the rename stays within one folder and
    // replaces an older template in one step.
    if (std::rename(tmp.c_str(), outPath.c_str()) != 0) return writeFailed("cannot rename the template to " + outPath);
    if (!writeText(dir + "/pictures.tsv", pictures.str()) || !writeText(outPath + ".digest", result.digest + "\n")) {
        result.status = kWriteFailed;
        result.error = "cannot write pictures.tsv or the digest beside " + outPath;
        return result;
    }

    // Opening at the end makes tellg return the file's length.
    std::ifstream size(outPath, std::ios::binary | std::ios::ate);
    std::ostringstream s;
    s << "CDB.db (" << options.profile.name << ", seed " << options.profile.seed << "): " << outPath << "\n";
    s << "  tables:";
    for (const auto& [name, tbl] : model.tables)
        if (!tbl.rows.empty()) s << " " << name << "=" << tbl.rows.size();
    s << "\n" << bandSummary(model);
    const Table& wm = *model.find("WordMeaning");
    // Reading a missing length from this map yields 0, so the summary can name 5, 6 and 7
    // unconditionally.
    std::map<int, int> guess;
    for (const Row& r : wm.rows)
        if (r[wm.col("UseGuess")].i == 1) ++guess[static_cast<int>(r[wm.col("Word")].s.size())];
    s << "  guess words: 5:" << guess[5] << " 6:" << guess[6] << " 7:" << guess[7] << "; places " << place.rows.size()
      << "; sources: " << sources->commonPool.size() << " common, " << sources->bonusPool.size() << " bonus words\n";
    char line[256];
    std::snprintf(line, sizeof line,
                  "  size %.2f MB; time %.2f s (sources %.2f, generate %.2f, validate %.2f, write %.2f, self-check %.2f)\n",
                  static_cast<double>(size.tellg()) / (1024.0 * 1024.0), seconds(start), tLoad, tGenerate, tValidate,
                  tWrite, tCheck);
    s << line << "  digest " << result.digest << "\n  key: " << options.key.size() << " bytes\n";
    result.summary = s.str();
    return result;
}

}  // namespace content
