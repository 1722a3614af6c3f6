#pragma once
// The system date and time of day, behind an interface so that tests fix them.
#include <string>

namespace est {

class Clock {
 public:
  virtual ~Clock() = default;
  // Today's date as MM-DD-YYYY (the DATE$ form).
  virtual std::string date() const = 0;
  // Seconds since midnight, with the fraction (the TIMER form).
  virtual double secondsSinceMidnight() const = 0;
  // The time of day as HH:MM:SS (the TIME$ form), derived from secondsSinceMidnight.
  std::string time() const;
  // Waits the given seconds (a retry pause, a timed message). A fixed clock only moves on.
  virtual void pause(double seconds) = 0;
};

class SystemClock : public Clock {
 public:
  std::string date() const override;
  double secondsSinceMidnight() const override;
  void pause(double seconds) override;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(std::string date = "12-31-2026", double seconds = 9 * 3600.0)
      : date_(std::move(date)), seconds_(seconds) {}
  std::string date() const override { return date_; }
  // Each reading moves the clock on by the step (0 unless set), as the time that passes while a
  // program works between two looks at the clock.
  double secondsSinceMidnight() const override {
    const double now = seconds_;
    seconds_ += step_;
    return now;
  }
  void pause(double seconds) override { seconds_ += seconds; }
  void set(std::string date, double seconds) { date_ = std::move(date); seconds_ = seconds; }
  void advance(double seconds) { seconds_ += seconds; }
  void setStepPerReading(double seconds) { step_ = seconds; }

 private:
  std::string date_;
  mutable double seconds_;
  double step_ = 0;
};

}  // namespace est
