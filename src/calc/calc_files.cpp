/*
 * Turns the names of the shop's files into host paths, and those paths into the callbacks through
 * which a calculation gets its records. calcFilePaths comes first; calcSourcesFromFiles then wraps
 * each path in a LazyFile held by the callbacks that need it, and recordOf cuts the wanted record
 * out of the cached bytes. A blank name, a name that does not resolve and a file that gives no
 * bytes all end as empty text, not as an error.
 */
#include "calc/calc_files.h"

#include <memory>
#include <optional>

#include "platform/error.h"
#include "platform/record_file.h"
#include "shared/cost_file.h"
#include "shared/rate_files.h"
#include "shared/speed_model.h"
#include "shared/stock_file.h"

namespace est {

namespace {

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// A name the path table or the program gives, as a host path; empty when there is none to find.
std::string hostPath(const DosPaths& paths, const std::string& dosName) {
  if (isBlank(dosName)) return {};
  try {
    return paths.resolve(dosName);
  } catch (const BasicError&) {
    return {};  // a name no file can have: no file
  }
}

// One file's bytes, read the first time they are asked for.
class LazyFile {
 public:
  explicit LazyFile(std::string path) : path_(std::move(path)) {}
  // The flag is set before the read, so a file that cannot be read is tried once and then stays
  // empty. The reference points into this object and is good only while it lives.
  const std::string& bytes() {
    if (!loaded_) {
      loaded_ = true;
      if (!path_.empty()) {
        if (std::optional<std::string> read = readWholeFile(path_)) bytes_ = std::move(*read);
      }
    }
    return bytes_;
  }

 private:
  std::string path_;
  bool loaded_ = false;
  std::string bytes_;
};

}  // namespace

std::string recordOf(std::string_view fileBytes, int recordLength, int64_t n) {
  if (n < 1 || recordLength <= 0) return {};
  // With 128-byte records, record 3 starts at byte 256; a file of 300 bytes gives its last 44
  // bytes and 84 zeros of padding.
  const uint64_t start = static_cast<uint64_t>(n - 1) * static_cast<uint64_t>(recordLength);
  // substr throws when the start lies beyond the end, so this test has to come first.
  if (start >= fileBytes.size()) return {};
  std::string record(fileBytes.substr(static_cast<size_t>(start), static_cast<size_t>(recordLength)));
  record.resize(static_cast<size_t>(recordLength), '\0');
  return record;
}

CalcFilePaths calcFilePaths(const SharedState& state, const DosPaths& paths, std::string_view dataDrive) {
  CalcFilePaths files;
  files.costFile = hostPath(paths, state.pathTable[PathEntry::kCostFile]);
  files.speedModel = hostPath(paths, speedModelPath(dataDrive));
  files.copier = hostPath(paths, kCopierFileName);
  files.typesettingRate = hostPath(paths, state.pathTable[PathEntry::kTypesettingRateFile]);
  files.artRate = hostPath(paths, state.pathTable[PathEntry::kArtRate]);
  files.stockFile = hostPath(paths, state.pathTable[PathEntry::kStockFile]);
  return files;
}

CalcSources calcSourcesFromFiles(const CalcFilePaths& files) {
  // The callbacks share ownership of the cached bytes, which therefore outlive this function; both
  // copier callbacks draw on the same single read.
  auto cost = std::make_shared<LazyFile>(files.costFile);
  auto speedModel = std::make_shared<LazyFile>(files.speedModel);
  auto copier = std::make_shared<LazyFile>(files.copier);
  auto typesettingRate = std::make_shared<LazyFile>(files.typesettingRate);
  auto artRate = std::make_shared<LazyFile>(files.artRate);
  auto stock = std::make_shared<LazyFile>(files.stockFile);

  CalcSources sources;
  sources.costRecord = [cost](int64_t n) { return recordOf(cost->bytes(), kCostFileRecordLength, n); };
  sources.speedModelRecord = [speedModel](int64_t n) {
    return recordOf(speedModel->bytes(), kSpeedModelRecordLength, n);
  };
  sources.copierRecord = [copier](int64_t n) { return recordOf(copier->bytes(), kCopierRecordLength, n); };
  sources.copierRecordCount = [copier] {
    // The division drops a partial last record from the count.
    return static_cast<int64_t>(copier->bytes().size() / kCopierRecordLength);
  };
  sources.typesettingRateRecord = [typesettingRate] {
    return recordOf(typesettingRate->bytes(), kTypesettingRateRecordLength, kRateRecord);
  };
  sources.artRateText = [artRate] { return artRate->bytes(); };
  sources.stockRecord = [stock](int64_t n) { return recordOf(stock->bytes(), kStockFileRecordLength, n); };
  return sources;
}

}  // namespace est
