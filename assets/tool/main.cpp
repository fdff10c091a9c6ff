// assetgen: draws, packs, synthesises and copies every packaged asset named by the manifest.
//   assetgen --manifest assets/manifest.txt --out <Resources> [-jN] [--classes hd,sd,mid,ssd]
//            [--contact-sheet <dir>] [--pictures <pictures.tsv>]
#include <cairo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "assets/tool/Audio.h"
#include "assets/tool/Draw.h"
#include "assets/tool/Encode.h"
#include "assets/tool/Manifest.h"
#include "assets/tool/Pack.h"
#include "assets/tool/Particles.h"
#include "assets/tool/Pictures.h"
#include "assets/tool/Recipes.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Filled by parseArgs and then left unchanged. An empty contactDir skips the contact sheets and an
// empty pictures skips the picture table.
struct Options {
  std::string manifest, out, contactDir, pictures;
  // hardware_concurrency may answer 0 when the count is unknown. With 0 jobs runAll would start no
  // thread and return without doing the work, so 1 is the floor.
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  // Class numbers, which index Asset::size, sheets_ and the kClass tables.
  std::vector<int> classes = {0, 1, 2, 3};
};

Options parseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Advances the loop's own i, so the value just taken is not parsed again as an option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
      return argv[++i];
    };
    // The -j test matches a prefix, so both "-j8" and "-j 8" work; "-j0" is raised to 1. A
    // non-numeric count makes stoi throw, which ends in main's handler.
    if (a == "--manifest") o.manifest = value();
    else if (a == "--out") o.out = value();
    else if (a == "--contact-sheet") o.contactDir = value();
    else if (a == "--pictures") o.pictures = value();
    else if (a.rfind("-j", 0) == 0) o.jobs = static_cast<unsigned>(std::max(1, std::stoi(a.size() > 2 ? a.substr(2) : value())));
    else if (a == "--classes") {
      // The list replaces the default classes instead of adding to them.
      o.classes.clear();
      std::string list = value(), item;
      std::istringstream in(list);
      while (std::getline(in, item, ',')) {
        // The position of the name in kClassNames is the class number.
        auto it = std::find(kClassNames.begin(), kClassNames.end(), item);
        if (it == kClassNames.end()) throw std::runtime_error("unknown class " + item + " (hd, sd, mid, ssd)");
        o.classes.push_back(static_cast<int>(it - kClassNames.begin()));
      }
    } else throw std::runtime_error("unknown argument " + a);
  }
  if (o.manifest.empty() || o.out.empty()) throw std::runtime_error("usage: assetgen --manifest FILE --out DIR [-jN] [--classes LIST] [--contact-sheet DIR] [--pictures FILE]");
  return o;
}

// Owns a pixel surface and the context that draws on it, so both are released on every way out of
// a job, exceptions included.
struct Surface {
  cairo_surface_t* s;
  cairo_t* cr;
  // s is declared before cr and so is built first, which cr needs. Cairo reports failure through a
  // status and not a null pointer, so cairo_create can run before the check.
  Surface(int w, int h) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(s)) {
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot create a surface");
  }
  ~Surface() {
    cairo_destroy(cr);
    cairo_surface_destroy(s);
  }
  // A copy would destroy the same two cairo objects a second time.
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
};

// Copies each frame's border pixels one pixel outwards so linear filtering never samples a neighbour.
void extrude(cairo_surface_t* atlas, const PackItem& it) {
  // Cairo has to finish pending drawing before the pixels are touched directly, and mark_dirty at
  // the end tells it they changed.
  cairo_surface_flush(atlas);
  uint32_t* d = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(atlas));
  // Cairo gives the stride in bytes; an ARGB32 pixel takes 4, so this counts pixels. It may exceed
  // the width, hence its use in px.
  const int stride = cairo_image_surface_get_stride(atlas) / 4;
  const int W = cairo_image_surface_get_width(atlas), H = cairo_image_surface_get_height(atlas);
  auto px = [&](int x, int y) -> uint32_t& { return d[static_cast<size_t>(y) * stride + x]; };
  // x1 and y1 are inclusive: a frame at x 10 with width 4 ends at 13.
  const int x0 = it.x, y0 = it.y, x1 = it.x + it.w - 1, y1 = it.y + it.h - 1;
  for (int x = x0; x <= x1; ++x) {
    if (y0 > 0) px(x, y0 - 1) = px(x, y0);
    if (y1 + 1 < H) px(x, y1 + 1) = px(x, y1);
  }
  // Runs after the rows above and below are filled and includes them, which also fills the
  // corners. For a 4x4 frame at (10,10) it covers y 9 to 14, and (9,9) takes the value already
  // copied to (10,9).
  for (int y = std::max(0, y0 - 1); y <= std::min(H - 1, y1 + 1); ++y) {
    if (x0 > 0) px(x0 - 1, y) = px(x0, y);
    if (x1 + 1 < W) px(x1 + 1, y) = px(x1, y);
  }
  cairo_surface_mark_dirty(atlas);
}

void writeText(const std::string& path, const std::string& text) {
  makeParents(path);
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Runs the whole generation over a thread pool. sheets_ is filled before workers start and only
// read afterwards, so it needs no lock; written_ grows while they run and is guarded by mutex_.
class Generator {
 public:
  Generator(const Options& o, const Manifest& m) : opt_(o), m_(m) {}

  void run() {
    // The number is a rough cost, used just to order the jobs.
    std::vector<std::pair<double, std::function<void()>>> jobs;
    // Sheets per class.
    for (int c : opt_.classes) {
      std::vector<PackItem> frames;
      for (size_t i = 0; i < m_.assets.size(); ++i) {
        const Asset& a = m_.assets[i];
        if (a.kind != Kind::Frame) continue;
        // Thrown while the job list is still being built, so nothing has been written at that
        // point.
        if (!a.size[c].valid()) throw std::runtime_error(a.name + " has no size for class " + kClassNames[c]);
        // The asset index i travels with the packed item: sheetJob finds the recipe through it and
        // contactJob restores manifest order.
        frames.push_back({a.name, a.size[c].w, a.size[c].h, i, a.sheet[c]});
      }
      sheets_[c] = packSheets(frames, kClassSheets[c]);
      for (size_t s = 0; s < sheets_[c].size(); ++s) {
        const Sheet& sh = sheets_[c][s];
        double cost = 0;
        for (const PackItem& it : sh.items) cost += double(it.w) * it.h;
        // Captures indices, which sheetJob resolves in sheets_. A sheet with a million frame
        // pixels weighs 3e6, so it starts after music at 4e6 and before effects at 1e5.
        jobs.push_back({cost * 3, [this, c, s] { sheetJob(c, s); }});
      }
    }
    for (const Asset& a : m_.assets) {
      switch (a.kind) {
        case Kind::Frame:
          break;
        case Kind::Image:
        case Kind::Jpg:
        case Kind::Ptex:
          if (a.perClass()) {
            // Capturing a by reference is sound because it names an element of the manifest, which
            // outlives the jobs and is not changed during the run.
            for (int c : opt_.classes) jobs.push_back({double(a.size[c].w) * a.size[c].h, [this, &a, c] { pictureJob(a, c); }});
          } else {
            jobs.push_back({double(a.size[0].w) * a.size[0].h * 2, [this, &a] { pictureJob(a, 0); }});
          }
          break;
        case Kind::Font:
          jobs.push_back({1, [this, &a] { fontJob(a); }});
          break;
        case Kind::Music:
          // The synthesis call sits inside the lambda, so it runs on a worker and not while the
          // list is built.
          jobs.push_back({4e6, [this, &a] { audioJob(a, synthMusic(a), 96); }});
          break;
        case Kind::Sfx:
          jobs.push_back({1e5, [this, &a] { audioJob(a, synthEffect(a), 64); }});
          break;
        case Kind::Particle:
          jobs.push_back({1, [this, &a] { textJob(a, particlePlist(a)); }});
          break;
      }
    }
    // Starting the costliest jobs first makes it less likely that a long one is left running alone
    // at the end. Equal costs keep manifest order.
    std::stable_sort(jobs.begin(), jobs.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    std::vector<std::function<void()>> work;
    for (auto& j : jobs) work.push_back(std::move(j.second));
    runAll(work);
    // Needs a second runAll because contactJob reads back the sheet PNGs that the first one
    // writes.
    if (!opt_.contactDir.empty()) {
      std::vector<std::function<void()>> sheets;
      for (int c : opt_.classes) sheets.push_back([this, c] { contactJob(c); });
      sheets.push_back([this] { picturesContactJob(); });
      runAll(sheets);
    }
    // Comes last, when the workers have been joined and the recorded files are complete. Contact
    // sheets are not recorded, so they get no hash.
    writeHashes();
  }

 private:
  // rel must be relative; joining an absolute path would discard the output folder.
  std::string outPath(const std::string& rel) const { return (fs::path(opt_.out) / rel).string(); }

  void record(const std::string& rel) {
    std::lock_guard<std::mutex> lock(mutex_);
    written_.push_back(rel);
  }

  void runAll(std::vector<std::function<void()>>& work) {
    // fetch_add hands each index to one worker, so no job runs twice.
    std::atomic<size_t> next{0};
    std::string error;
    std::mutex errMutex;
    auto worker = [&] {
      for (;;) {
        size_t i = next.fetch_add(1);
        if (i >= work.size()) return;
        try {
          work[i]();
        } catch (const std::exception& e) {
          std::lock_guard<std::mutex> lock(errMutex);
          if (error.empty()) error = e.what();
          // Stops further jobs from being claimed; those already running finish. The first message
          // is the one kept.
          next = work.size();
        }
      }
    };
    std::vector<std::thread> threads;
    // Never more threads than jobs, and none for an empty list.
    for (unsigned t = 0; t < std::min<size_t>(opt_.jobs, work.size()); ++t) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    // Exceptions cannot cross threads by themselves, so the message is thrown again here on the
    // caller's thread, after the join.
    if (!error.empty()) throw std::runtime_error(error);
  }

  void sheetJob(int c, size_t s) {
    const Sheet& sh = sheets_[c][s];
    Surface atlas(sh.w, sh.h);
    for (const PackItem& it : sh.items) {
      // Each frame gets its own surface, so the recipe draws from (0,0) and cannot spill into
      // neighbours on the sheet.
      Surface frame(it.w, it.h);
      drawRecipe(frame.cr, m_.assets[it.asset], it.w, it.h);
      cairo_surface_flush(frame.s);
      // SOURCE replaces the atlas pixels, alpha included, instead of blending over them.
      cairo_set_operator(atlas.cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_surface(atlas.cr, frame.s, it.x, it.y);
      cairo_rectangle(atlas.cr, it.x, it.y, it.w, it.h);
      cairo_fill(atlas.cr);
      extrude(atlas.s, it);
    }
    // contactJob builds the same path to load the sheet, so both must change together.
    std::string folder = kClassFolders[c], base = "Spritesheet-" + std::to_string(s);
    writePng(outPath(folder + "/" + base + ".png"), atlas.s);
    writeText(outPath(folder + "/" + base + ".plist"), sheetPlist(sh, base + ".png"));
    record(folder + "/" + base + ".png");
    record(folder + "/" + base + ".plist");
  }

  void pictureJob(const Asset& a, int c) {
    Size sz = a.size[c];
    Surface s(sz.w, sz.h);
    // JPEG has no alpha, so transparent parts need an opaque ground first.
    if (a.kind == Kind::Jpg) {
      cairo_set_source_rgb(s.cr, 1, 1, 1);
      cairo_paint(s.cr);
    }
    drawRecipe(s.cr, a, sz.w, sz.h);
    std::string rel = folderOf(a, c) + "/" + a.name;
    if (a.kind == Kind::Jpg) writeJpeg(outPath(rel), s.s, 85);
    else writePng(outPath(rel), s.s);
    record(rel);
  }

  void fontJob(const Asset& a) {
    std::string src = a.param("src"), lic = a.param("license");
    // Both files are checked before either is copied.
    for (const std::string& f : {src, lic})
      if (!fs::exists(f)) throw std::runtime_error("font source missing: " + f + " (install the font's Debian package)");
    std::string rel = folderOf(a, 0) + "/" + a.name;
    std::string licRel = folderOf(a, 0) + "/fonts/LICENSE-" + a.param("face", "font") + ".txt";
    makeParents(outPath(rel));
    // Without overwrite_existing a second run into the same folder would throw.
    fs::copy_file(src, outPath(rel), fs::copy_options::overwrite_existing);
    fs::copy_file(lic, outPath(licRel), fs::copy_options::overwrite_existing);
    record(rel);
    record(licRel);
  }

  void audioJob(const Asset& a, const std::vector<float>& samples, int kbps) {
    std::string rel = folderOf(a, 0) + "/" + a.name;
    writeMp3(outPath(rel), samples, kbps);
    record(rel);
  }

  void textJob(const Asset& a, const std::string& text) {
    std::string rel = folderOf(a, 0) + "/" + a.name;
    writeText(outPath(rel), text);
    record(rel);
  }

  // One picture per class with every frame on a half-dark, half-light tile and its name below.
  void contactJob(int c) {
    const int cell = 200, label = 30, cols = 14;
    // Pairs the texture number with a pointer into sheets_, which stays put while the contact jobs
    // run.
    std::vector<std::pair<size_t, const PackItem*>> frames;
    std::vector<cairo_surface_t*> textures;
    for (size_t s = 0; s < sheets_[c].size(); ++s) {
      std::string path = outPath(std::string(kClassFolders[c]) + "/Spritesheet-" + std::to_string(s) + ".png");
      textures.push_back(cairo_image_surface_create_from_png(path.c_str()));
      for (const PackItem& it : sheets_[c][s].items) frames.push_back({s, &it});
    }
    std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.second->asset < b.second->asset; });
    // Rounds up: 29 frames give (29 + 13) / 14 = 3 rows.
    int rows = static_cast<int>((frames.size() + cols - 1) / cols);
    Surface out(cols * cell, rows * (cell + label) + 60);
    cairo_set_source_rgb(out.cr, 0.55, 0.57, 0.6);
    cairo_paint(out.cr);
    drawText(out.cr, std::string("Lexavine frames: ") + kClassNames[c] + " (" + std::to_string(frames.size()) + ")",
             cols * cell / 2.0, 30, 32, {1, 1, 1, 1}, kInk, 0, false);
    for (size_t i = 0; i < frames.size(); ++i) {
      const PackItem& it = *frames[i].second;
      double x = double(i % cols) * cell, y = 60 + double(i / cols) * (cell + label);
      cairo_rectangle(out.cr, x + 2, y + 2, cell - 4, (cell - 4) / 2.0);
      cairo_set_source_rgb(out.cr, 0.08, 0.08, 0.1);
      cairo_fill(out.cr);
      cairo_rectangle(out.cr, x + 2, y + 2 + (cell - 4) / 2.0, cell - 4, (cell - 4) / 2.0);
      cairo_set_source_rgb(out.cr, 0.97, 0.97, 0.97);
      cairo_fill(out.cr);
      // Shrinks large frames but never enlarges small ones: 400x100 gets 184 / 400 = 0.46 and is
      // drawn 184x46.
      double scale = std::min(1.0, (cell - 16.0) / std::max(it.w, it.h));
      double dw = it.w * scale, dh = it.h * scale;
      cairo_save(out.cr);
      cairo_translate(out.cr, x + (cell - dw) / 2, y + (cell - dh) / 2);
      cairo_scale(out.cr, scale, scale);
      // The negative offset brings the frame's corner to the origin, and the rectangle keeps the
      // rest of the sheet out.
      cairo_set_source_surface(out.cr, textures[frames[i].first], -it.x, -it.y);
      cairo_rectangle(out.cr, 0, 0, it.w, it.h);
      cairo_fill(out.cr);
      cairo_restore(out.cr);
      std::string name = it.name + " " + std::to_string(it.w) + "x" + std::to_string(it.h);
      double em = 13;
      double tw = textWidth(out.cr, name, em, false);
      // Scales the type to fit: a name 250 wide goes from 13 to 13 * 194 / 250, about 10.1.
      if (tw > cell - 6) em *= (cell - 6) / tw;
      drawText(out.cr, name, x + cell / 2.0, y + cell + label / 2.0 - 2, em, {1, 1, 1, 1}, kInk, 0, false);
    }
    for (cairo_surface_t* t : textures) cairo_surface_destroy(t);
    fs::create_directories(opt_.contactDir);
    writePng((fs::path(opt_.contactDir) / (std::string("contact-") + kClassNames[c] + ".png")).string(), out.s);
  }

  // The standalone pictures (backgrounds, badges, level-map tiles, common pictures), drawn at thumbnail scale.
  void picturesContactJob() {
    const int cellW = 160, cellH = 200, label = 24, cols = 24;
    std::vector<const Asset*> pictures;
    for (const Asset& a : m_.assets)
      if ((a.kind == Kind::Jpg || a.kind == Kind::Image) && !a.perClass()) pictures.push_back(&a);
    int rows = static_cast<int>((pictures.size() + cols - 1) / cols);
    Surface out(cols * cellW, rows * (cellH + label));
    cairo_set_source_rgb(out.cr, 0.55, 0.57, 0.6);
    cairo_paint(out.cr);
    for (size_t i = 0; i < pictures.size(); ++i) {
      const Asset& a = *pictures[i];
      const Size sz = a.size[0];
      double x = double(i % cols) * cellW, y = double(i / cols) * (cellH + label);
      // Unlike contactJob there is no cap at 1, so a 50x50 picture is enlarged three times.
      double scale = std::min((cellW - 10.0) / sz.w, (cellH - 10.0) / sz.h);
      cairo_save(out.cr);
      cairo_translate(out.cr, x + (cellW - sz.w * scale) / 2, y + (cellH - sz.h * scale) / 2);
      cairo_rectangle(out.cr, 0, 0, sz.w * scale, sz.h * scale);
      // The clip keeps the recipe inside its thumbnail; cairo_restore lifts it before the label is
      // drawn.
      cairo_clip(out.cr);
      cairo_scale(out.cr, scale, scale);
      drawRecipe(out.cr, a, sz.w, sz.h);
      cairo_restore(out.cr);
      drawText(out.cr, a.name, x + cellW / 2.0, y + cellH + label / 2.0 - 2, 13, {1, 1, 1, 1}, kInk, 0, false);
    }
    fs::create_directories(opt_.contactDir);
    writePng((fs::path(opt_.contactDir) / "contact-pictures.png").string(), out.s);
  }

  void writeHashes() {
    // Jobs record files in the order they finish, which varies between runs; sorting makes the
    // list repeatable.
    std::sort(written_.begin(), written_.end());
    std::ostringstream o;
    for (const std::string& rel : written_) o << sha256File(outPath(rel)) << "  " << rel << "\n";
    writeText(outPath("MANIFEST.sha256"), o.str());
  }

  // Both are references, so the options and manifest must outlive the generator, as they do in
  // main.
  const Options& opt_;
  const Manifest& m_;
  std::array<std::vector<Sheet>, kClassCount> sheets_;
  std::vector<std::string> written_;
  std::mutex mutex_;
};

// The first font with the role wins; having none is an error.
std::string fontByRole(const Manifest& m, const std::string& role) {
  for (const Asset& a : m.assets)
    if (a.kind == Kind::Font && a.param("role") == role) return a.param("src");
  throw std::runtime_error("the manifest names no " + role + " font");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    auto t0 = std::chrono::steady_clock::now();
    Options opt = parseArgs(argc, argv);
    Manifest m = loadManifest(opt.manifest);
    // The template's picture table decides what its places and badges show.
    if (!opt.pictures.empty()) applyPictureTable(m, loadPictureTable(opt.pictures));
    // Fonts are set up before any job can draw and released once run has joined its workers.
    initFonts(fontByRole(m, "display"), fontByRole(m, "ui"));
    Generator(opt, m).run();
    releaseFonts();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::cout << "assetgen: " << m.assets.size() << " assets into " << opt.out << " in " << secs << " s\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "assetgen: " << e.what() << "\n";
    return 1;
  }
}
