/*
 * Turns a time point and a message text into one output line, plain or JSON. Both formats break
 * the time into local calendar fields once, print those with a shared routine, and leave escaping
 * of the text to the platform helpers.
 */
#include "tools/trace/trace_line.h"

#include <cstdio>
#include <ctime>

#include "quorvane/platform/system/json_string.h"
#include "quorvane/platform/system/message_text.h"

namespace trace {

namespace {

// std::tm stops at whole seconds, so the milliseconds travel beside it.
struct TLocalTime {
  std::tm fields{};
  int milliseconds = 0;
};

TLocalTime Local(TTime time) {
  using namespace std::chrono;
  TLocalTime local;
  const std::time_t seconds = system_clock::to_time_t(time);
  localtime_r(&seconds, &local.fields);
  local.milliseconds =
      static_cast<int>(duration_cast<milliseconds>(time.time_since_epoch()).count() % 1000);
  if (local.milliseconds < 0) local.milliseconds += 1000;
  return local;
}

// Date and time with milliseconds, the two parts joined by separator.
std::string Timestamp(const TLocalTime& local, char separator) {
  char text[64];
  const std::tm& t = local.fields;
  // tm_year counts from 1900 and tm_mon from 0, so May 2024 is held as 124 and 4.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d:%02d:%02d.%03d", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, separator, t.tm_hour, t.tm_min, t.tm_sec,
                local.milliseconds);
  return text;
}

// "+02:00": the offset of local time from UTC.
std::string UtcOffset(const TLocalTime& local) {
  const long offset = local.fields.tm_gmtoff / 60;
  // The sign is printed separately, so the division and remainder must see a positive number:
  // -12600 seconds gives -210 minutes, then "-03:30".
  const long magnitude = offset < 0 ? -offset : offset;
  char text[32];
  std::snprintf(text, sizeof text, "%c%02ld:%02ld", offset < 0 ? '-' : '+', magnitude / 60,
                magnitude % 60);
  return text;
}

}  // namespace

std::string FormatPlainLine(TTime time, const std::string& text) {
  return Timestamp(Local(time), ' ') + " " + quorvane::OneLine(text);
}

std::string FormatJsonLine(TTime time, const std::string& text) {
  const TLocalTime local = Local(time);
  // JsonString supplies the quotes around the text.
  return "{\"time\":\"" + Timestamp(local, 'T') + UtcOffset(local) +
         "\",\"text\":" + quorvane::JsonString(text) + "}";
}

}  // namespace trace
