// The main window's picture: how long a photo takes to become the small picture of the
// window's box, and how many bytes the picture holds, for a big photo beside a small one.
// usage: picture_bench BIG.jpg SMALL.jpg [PHONE.heic] [benchmark options]   (see picture_bench.sh)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "imaging/my_image.h"
#include "imaging/photo_picture.h"
#include "platform/jpeg_decode.h"

namespace {

// The main window's picture box (90 × 75 dialog units at the usual font).
constexpr int kBoxW = 160, kBoxH = 130;
std::string g_strBig, g_strSmall, g_strHeif;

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
    fprintf(stderr, "usage: %s BIG.jpg SMALL.jpg [benchmark options]\n", argv[0]);
    return 2;
  }
  g_strBig = argv[1];
  g_strSmall = argv[2];
  benchmark::RegisterBenchmark("reduced_for_box/big", BM_ReducedForBox, &g_strBig)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("reduced_for_box/small", BM_ReducedForBox, &g_strSmall)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("full_size/big", BM_FullSizeOnDemand, &g_strBig)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("whole_histogram/big", BM_WholeHistogram, &g_strBig)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("plain_full_decode/big", BM_PlainFullDecode, &g_strBig)->Unit(benchmark::kMillisecond);
  // An optional third argument not starting with "-": a HEIF photo.
  int nUsed = 2;
  if (argc > 3 && argv[3][0] != '-') {
    g_strHeif = argv[3];
    nUsed = 3;
    benchmark::RegisterBenchmark("heif_thumbnail", BM_HeifThumbnail, &g_strHeif)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("heif_sharp_for_box", BM_HeifSharpForBox, &g_strHeif)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("heif_whole_libheif", BM_HeifWhole, &g_strHeif)->Unit(benchmark::kMillisecond);
  }
  argv[nUsed] = argv[0];
  int nArgc = argc - nUsed;
  benchmark::Initialize(&nArgc, argv + nUsed);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
