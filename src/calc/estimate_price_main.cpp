// estimate-price: prices one job file against a shop without a screen and writes the results as
// JSON. Nothing in the shop is written.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "calc/price_job.h"
#include "launcher/launcher.h"
#include "platform/error.h"
#include "platform/record_file.h"
#include "platform/session.h"
#include "platform/settings.h"

namespace {

// These are process exit statuses and have to agree with the text of kUsage.
constexpr int kJobFault = 2;
constexpr int kShopFault = 1;

const char* const kUsage =
    "usage: estimate-price --shop DIR JOB.json\n"
    "Prices the job file JOB.json with the presses, stock and rates of the shop directory DIR\n"
    "and writes the four quantities' results to standard output as JSON. Nothing in the shop is\n"
    "written. Exit status: 0 priced, 2 wrong usage or a job that cannot be priced (the message\n"
    "names the fault), 1 a shop whose files cannot be read.\n";

// Hands back the exit status so that main can report and leave in one statement. The message goes
// to standard error, which keeps standard output for the JSON alone.
int usageError(const std::string& what) {
  std::cerr << "estimate-price: " << what << "\n" << kUsage;
  return kJobFault;
}

}  // namespace

int main(int argc, char** argv) {
  std::string shopDir;
  std::string jobFile;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Arguments are taken from left to right, so help is given only if no earlier argument was
    // wrong.
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--shop") {
      if (i + 1 == args.size()) return usageError("--shop needs a directory");
      if (!shopDir.empty()) return usageError("--shop given twice");
      // The next argument is taken as it stands, even one that begins with a dash: "--shop --help"
      // names a directory called --help.
      shopDir = args[++i];
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return usageError("unknown option " + a);
    } else if (jobFile.empty()) {
      // A lone "-" arrives here too and is treated as an ordinary file name.
      jobFile = a;
    } else {
      return usageError("one job file only");
    }
  }
  if (shopDir.empty()) return usageError("no shop directory (--shop DIR)");
  if (jobFile.empty()) return usageError("no job file");

  try {
    // The job is read and parsed before the shop is touched, so a faulty job file is reported
    // whatever state the shop is in.
    const std::optional<std::string> text = est::readWholeFile(jobFile);
    if (!text) {
      std::cerr << "estimate-price: cannot read the job file " << jobFile << "\n";
      return kJobFault;
    }
    const est::PriceJob job = est::parsePriceJob(*text);

    const std::string dir = est::absolutePath(shopDir);
    const est::Settings settings = est::Settings::load(dir);
    const est::DosPaths paths(dir, settings);
    const est::LaunchPreparation launch = est::prepareLaunch(paths, settings);
    if (!launch.ok) {
      for (const std::string& note : launch.notes) std::cerr << "estimate-price: " << note << "\n";
      return kJobFault;
    }
    const est::PriceShop shop = est::openPriceShop(launch.state, paths);
    const est::PriceOutcome outcome = est::priceJob(job, launch.state, shop);
    // The whole text is built before anything is printed, so a failure while pricing leaves
    // standard output empty.
    const std::string json = est::priceOutcomeJson(outcome);
    for (const std::string& note : outcome.notes) std::cerr << "estimate-price: note: " << note << "\n";
    std::cout << json << std::flush;
    // The flush above makes a failed write show in the stream state by now, so a full disk ends
    // with status 1 instead of 0.
    return std::cout ? 0 : kShopFault;
  } catch (const est::PriceJobError& e) {
    std::cerr << "estimate-price: " << jobFile << ": " << e.what() << "\n";
    return kJobFault;
  } catch (const est::ShopError& e) {
    std::cerr << "estimate-price: " << shopDir << ": " << e.what() << "\n";
    return kShopFault;
  } catch (const est::BasicError& e) {
    std::cerr << "estimate-price: " << shopDir << ": error " << e.number() << " (" << e.where() << ")\n";
    return kShopFault;
  } catch (const std::exception& e) {
    // Handlers are tried in order, so this general one must stay last or it would take the
    // exceptions that have their own message.
    std::cerr << "estimate-price: " << e.what() << "\n";
    return kShopFault;
  }
}
