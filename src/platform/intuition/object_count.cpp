/*
 * Counts down two separate switches, one for objects and one for window opens, and tallies the
 * ObjectCounts that exist.
 */
#include "platform/intuition/object_count.h"

#include "platform/intuition/intuition.h"

namespace intuition {

namespace {
long objects_until_failure = 0;
long opens_until_failure = 0;
long live = 0;
}  // namespace

bool object_may_be_made() { return !(objects_until_failure > 0 && --objects_until_failure == 0); }

// After fail_window_open(1) the next call fails; the count is then 0, so later ones pass.
bool window_may_open() { return !(opens_until_failure > 0 && --opens_until_failure == 0); }

void fail_window_open(long n) { opens_until_failure = n; }

ObjectCount::ObjectCount() { ++live; }

ObjectCount::~ObjectCount() { --live; }

void fail_new_object(long n) { objects_until_failure = n; }

long live_objects() { return live; }

}  // namespace intuition
