// The main window's picture: how long a photo takes to become the small picture of the
// window's box, and how many bytes the picture holds, for a big photo beside a small one;
// the first paint of an opened photo (a big one's Exif thumbnail, a small one's sharp
// picture); the histogram beside the plain full decode, with the memory it leaves.
// usage: picture_bench BIG.jpg SMALL.jpg [HUGE.jpg] [PHONE.heic] [benchmark options]
// (see picture_bench.sh)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>

#include "engine/exif.h"
#include "imaging/my_image.h"
#include "imaging/photo_picture.h"
#include "platform/jpeg_decode.h"

namespace {

// The main window's picture box (90 × 75 dialog units at the usual font).
constexpr int kBoxW = 160, kBoxH = 130;
std::string g_strBig, g_strSmall, g_strHuge, g_strHeif;

void Report(benchmark::State& state, const CMyImage& img) {
  state.counters["picture_MB"] = static_cast<double>(img.GetPitch() * img.GetHeight()) / 1e6;
  state.counters["width"] = img.GetWidth();
  state.counters["height"] = img.GetHeight();
}

// What the window does: decode reduced for the box and turn (orientation 6, the
// costlier case of a turn).
void BM_ReducedForBox(benchmark::State& state, const std::string* pPath) {
  CMyImage img;
  for (auto _ : state) {
    if (!img.LoadJpeg(*pPath, 6, kBoxW, kBoxH)) state.SkipWithError("cannot decode");
    benchmark::DoNotOptimize(img.GetBits());
  }
  Report(state, img);
}

// What the window shows the moment it opens a photo: its Exif data read (as the
// document does), then a small photo's sharp picture or a big one's Exif thumbnail
// turned and made to stand in for it (the sharp one follows from the worker, as
// reduced_for_box times it). The Exif read is timed too: the window does it first.
void BM_FirstPaint(benchmark::State& state, const std::string* pPath) {
  CMyImage img;
  FirstPicture first = FirstPicture::kSharpLater;
  for (auto _ : state) {
    CMyExif exif;
    exif.LoadFile(*pPath);
    first = LoadFirstPicture(img, exif, *pPath, 6, kBoxW, kBoxH);
    if (img.IsNull()) state.SkipWithError("nothing to show at once");
  }
  Report(state, img);
  state.counters["thumbnail"] = first == FirstPicture::kStandInThenSharp;
}

// A view asking for the whole picture afterwards.
void BM_FullSizeOnDemand(benchmark::State& state, const std::string* pPath) {
  CMyImage img;
  for (auto _ : state) {
    state.PauseTiming();
    img.LoadJpeg(*pPath, 6, kBoxW, kBoxH);
    state.ResumeTiming();
    if (!img.LoadFullSize()) state.SkipWithError("cannot decode");
  }
  Report(state, img);
}

// The histogram window's bars of the whole picture, counted as the rows are decoded
// (the main window's picture stays reduced); beside the plain full decode of the file,
// which is the floor.
void BM_WholeHistogram(benchmark::State& state, const std::string* pPath) {
  CMyImage img;
  img.LoadJpeg(*pPath, 6, kBoxW, kBoxH);
  uint8_t bars[4][256];
  for (auto _ : state)
    if (!img.CalcWholeHistogram(bars[0], bars[1], bars[2], bars[3])) state.SkipWithError("cannot decode");
  Report(state, img);
}

// The process's resident memory and its peak so far, in MB (from /proc/self/status).
double StatusMB(const char* pszField) {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == pszField) {
      double kB = 0;
      status >> kB;
      return kB / 1000;
    }
  return 0;
}

// The histogram window's memory: what a count adds at its peak (above what the
// process ever held before) and what stays once it is done, as when the window closes.
// Run first, so that the peak is the count's own.
void BM_HistogramMemory(benchmark::State& state, const std::string* pPath) {
  CMyImage img;
  img.LoadJpeg(*pPath, 6, kBoxW, kBoxH);
  uint8_t bars[4][256];
  malloc_trim(0);
  const double before = StatusMB("VmRSS:"), peakBefore = StatusMB("VmHWM:");
  for (auto _ : state)
    if (!img.CalcWholeHistogram(bars[0], bars[1], bars[2], bars[3])) state.SkipWithError("cannot decode");
  state.counters["peak_added_MB"] = StatusMB("VmHWM:") - std::max(before, peakBefore);
  state.counters["kept_MB"] = StatusMB("VmRSS:") - before;
}

void BM_PlainFullDecode(benchmark::State& state, const std::string* pPath) {
  for (auto _ : state) {
    CJpegPixels px;
    if (!DecodeJpegFile(*pPath, 1, px)) state.SkipWithError("cannot decode");
    benchmark::DoNotOptimize(px.aBits.data());
  }
}

// A phone photo in a HEIF container: the thumbnail item the window shows first, the
// sharp picture reduced for the box that replaces it (decoded on a worker), and
// libheif's own decode of the whole picture beside them.
void BM_HeifThumbnail(benchmark::State& state, const std::string* pPath) {
  CMyImage img;
  for (auto _ : state)
    if (!LoadPhotoThumbnail(img, *pPath, PhotoKind::kHeif, 1)) state.SkipWithError("no thumbnail item");
  Report(state, img);
}

void BM_HeifSharpForBox(benchmark::State& state, const std::string* pPath) {
  CMyImage img;
  for (auto _ : state)
    if (!LoadPhotoPicture(img, *pPath, PhotoKind::kHeif, 1, kBoxW, kBoxH)) state.SkipWithError("cannot decode");
  Report(state, img);
}

void BM_HeifWhole(benchmark::State& state, const std::string* pPath) {
  CMyImage img;
  for (auto _ : state)
    if (!LoadPhotoPicture(img, *pPath, PhotoKind::kHeif, 1, 0, 0)) state.SkipWithError("cannot decode");
  Report(state, img);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s BIG.jpg SMALL.jpg [HUGE.jpg] [PHONE.heic] [benchmark options]\n", argv[0]);
    return 2;
  }
  g_strBig = argv[1];
  g_strSmall = argv[2];
  // Optional arguments not starting with "-": a second big JPEG, a HEIF photo.
  int nUsed = 2;
  while (nUsed + 1 < argc && argv[nUsed + 1][0] != '-') {
    const std::string arg = argv[++nUsed];
    const bool bJpeg = arg.size() > 4 && arg.compare(arg.size() - 4, 4, ".jpg") == 0;
    (bJpeg ? g_strHuge : g_strHeif) = arg;
  }
  const auto ms = benchmark::kMillisecond;
  benchmark::RegisterBenchmark("histogram_memory/big", BM_HistogramMemory, &g_strBig)->Unit(ms)->Iterations(3);
  benchmark::RegisterBenchmark("first_paint/small", BM_FirstPaint, &g_strSmall)->Unit(ms);
  benchmark::RegisterBenchmark("first_paint/big", BM_FirstPaint, &g_strBig)->Unit(ms);
  if (!g_strHuge.empty()) benchmark::RegisterBenchmark("first_paint/huge", BM_FirstPaint, &g_strHuge)->Unit(ms);
  benchmark::RegisterBenchmark("reduced_for_box/big", BM_ReducedForBox, &g_strBig)->Unit(ms);
  if (!g_strHuge.empty()) benchmark::RegisterBenchmark("reduced_for_box/huge", BM_ReducedForBox, &g_strHuge)->Unit(ms);
  benchmark::RegisterBenchmark("reduced_for_box/small", BM_ReducedForBox, &g_strSmall)->Unit(ms);
  benchmark::RegisterBenchmark("full_size/big", BM_FullSizeOnDemand, &g_strBig)->Unit(ms);
  benchmark::RegisterBenchmark("whole_histogram/big", BM_WholeHistogram, &g_strBig)->Unit(ms);
  benchmark::RegisterBenchmark("plain_full_decode/big", BM_PlainFullDecode, &g_strBig)->Unit(ms);
  if (!g_strHuge.empty()) {
    benchmark::RegisterBenchmark("whole_histogram/huge", BM_WholeHistogram, &g_strHuge)->Unit(ms);
    benchmark::RegisterBenchmark("plain_full_decode/huge", BM_PlainFullDecode, &g_strHuge)->Unit(ms);
  }
  if (!g_strHeif.empty()) {
    benchmark::RegisterBenchmark("heif_thumbnail", BM_HeifThumbnail, &g_strHeif)->Unit(ms);
    benchmark::RegisterBenchmark("heif_sharp_for_box", BM_HeifSharpForBox, &g_strHeif)->Unit(ms);
    benchmark::RegisterBenchmark("heif_whole_libheif", BM_HeifWhole, &g_strHeif)->Unit(ms);
  }
  argv[nUsed] = argv[0];
  int nArgc = argc - nUsed;
  benchmark::Initialize(&nArgc, argv + nUsed);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
