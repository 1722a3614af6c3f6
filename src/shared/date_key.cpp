#include "shared/date_key.h"

#include "shared/numbers.h"

namespace est {

long dateKey(std::string_view date) {
  auto field = [&](size_t at) {
    return at < date.size() ? static_cast<long>(basicFix(basicVal(date.substr(at, 2)))) : 0L;
  };
  const long month = field(0);
  const long day = field(3);
  const long year = field(6);
  if (month <= 0 || day <= 0 || year < 0) return 0;
  return (year < 50 ? 1000000L : 0L) + year * 10000 + month * 100 + day;
}

}  // namespace est
