#pragma once
// Run-time errors of the suite. Each carries the error number that the programs' error handlers
// dispatch on (the numbers of the classic BASIC runtime) and the place where it arose.
#include <stdexcept>
#include <string>

namespace est {

enum ErrorNumber : int {
  kErrReturnWithoutGosub = 3,
  kErrIllegalFunctionCall = 5,
  kErrOverflow = 6,
  kErrDeviceTimeout = 24,
  kErrDeviceFault = 25,
  kErrOutOfPaper = 27,
  kErrBadFileNameOrNumber = 52,
  kErrFileNotFound = 53,
  kErrBadFileMode = 54,
  kErrFileAlreadyOpen = 55,
  kErrDeviceIO = 57,
  kErrFileAlreadyExists = 58,
  kErrDiskFull = 61,
  kErrInputPastEnd = 62,
  kErrBadRecordNumber = 63,
  kErrBadFileName = 64,
  kErrPermissionDenied = 70,
  kErrPathFileAccess = 75,
  kErrPathNotFound = 76,
};

class BasicError : public std::runtime_error {
 public:
  BasicError(int number, std::string where)
      : std::runtime_error("error " + std::to_string(number) + " at " + where),
        number_(number),
        where_(std::move(where)) {}
  // With a plain statement of the cause for the user ("QUOTE.DAT is a directory, not a file"),
  // for the faults that an error number alone would misname.
  BasicError(int number, std::string where, std::string plain)
      : std::runtime_error("error " + std::to_string(number) + " at " + where + ": " + plain),
        number_(number),
        where_(std::move(where)),
        plain_(std::move(plain)) {}
  int number() const { return number_; }
  // A short description of the failing statement ("open COSTFILE.DAT", "exec VASKEROD").
  const std::string& where() const { return where_; }
  // Empty unless the raiser said in words what is wrong.
  const std::string& plain() const { return plain_; }

 private:
  int number_;
  std::string where_;
  std::string plain_;
};

// The program can no longer talk to its user: the terminal has gone (hung up, closed, end of
// input). It is deliberately not a BasicError, so that no program's error handler takes it for
// a fault to report and wait on; it ends the program.
struct TerminalLost {
  std::string why;
};

}  // namespace est
