/*
 * Sets a session up to end by itself, then steps it until it does.
 */
#include "app/HeadlessRun.h"

#include "app/Session.h"

namespace rollway {

Session::Options HeadlessRun::SessionOptions(double seconds, Session::Options options) {
  options.opening = Session::Opening::Playing;
  options.beginRun = true;
  options.endAtGameOver = true;
  options.seconds = seconds;
  return options;
}

RunStats::Summary HeadlessRun::Play(Session& session) {
  // Made before the first frame, since it counts only frames it observes.
  RunStats stats(session);
  while (!session.Ended()) session.Advance(1.0f / 60);
  return stats.Summarize();
}

}  // namespace rollway
