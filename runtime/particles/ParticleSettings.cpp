/*
 * Hands each setting to the field visitor under its stored name, then checks the values when the
 * visitor is reading. A broken rule goes to Refuse with the field's name and a reason. The checks
 * follow the last Visit because some compare two fields, such as burst with maxParticles.
 */
#include "runtime/particles/ParticleSettings.h"

#include <string>

#include "runtime/assets/FieldVisitor.h"

namespace runtime {

namespace {
void CheckRange(FieldVisitor& v, const char* name, glm::vec2 range, float lowest) {
    // The condition is negated so that a NaN at either end, which fails every comparison, is
    // refused as well. With lowest 0.001, (0.6, 0.9) passes and (0.9, 0.6) is refused; equal ends
    // pass and give a constant.
    if (!(range.x >= lowest && range.y >= range.x))
        v.Refuse(name, "must be a (min, max) pair with " + std::to_string(lowest) + " <= min <= max");
}
}  // namespace

void ParticleSettings::VisitFields(FieldVisitor& v) {
    v.Visit("duration", duration);
    v.Visit("looping", looping);
    v.Visit("maxParticles", maxParticles);
    v.Visit("burst", burst);
    v.Visit("flashSize", flashSize);
    v.Visit("flashSeconds", flashSeconds);
    v.Visit("flashColor", flashColor);
    v.Visit("rate", rate);
    v.Visit("ratePerUnit", ratePerUnit);
    v.Visit("lifetime", lifetime);
    v.Visit("speed", speed);
    v.Visit("size", size);
    v.Visit("endSize", endSize);
    v.Visit("shape", shape);
    v.Visit("volume", volume);
    v.Visit("volumeSize", volumeSize);
    v.Visit("direction", direction);
    v.Visit("spread", spread);
    v.Visit("gravity", gravity);
    v.Visit("drag", drag);
    v.Visit("colors", colors);
    v.Visit("endColor", endColor);
    v.Visit("fadeOut", fadeOut);
    v.Visit("spin", spin);
    v.Visit("flutter", flutter);
    v.Visit("floor", floor);
    v.Visit("floorHeight", floorHeight);
    v.Visit("playOnAwake", playOnAwake);
    v.Visit("destroyWhenDone", destroyWhenDone);
    if (!v.IsReading()) return;
    if (maxParticles < 1 || maxParticles > 4096) v.Refuse("maxParticles", "must be from 1 to 4096");
    // The flash takes one of the places: with maxParticles 64 and a flash, burst can be at most
    // 63.
    if (burst < 0 || burst + (flashSize > 0.f ? 1 : 0) > maxParticles)
        v.Refuse("burst", "must be from 0 to maxParticles (less the flash)");
    if (!(flashSize >= 0.f)) v.Refuse("flashSize", "must not be negative");
    if (flashSize > 0.f && !(flashSeconds > 0.f)) v.Refuse("flashSeconds", "a flash needs a duration above 0");
    if (!(duration >= 0.f)) v.Refuse("duration", "must not be negative");
    if (looping && !(duration > 0.f)) v.Refuse("duration", "a looping emitter needs a duration above 0");
    // One call covers both rates; when both are bad, only rate is named.
    if (!(rate >= 0.f) || !(ratePerUnit >= 0.f)) v.Refuse(rate >= 0.f ? "ratePerUnit" : "rate", "must not be negative");
    CheckRange(v, "lifetime", lifetime, 0.001f);
    CheckRange(v, "speed", speed, 0.f);
    CheckRange(v, "size", size, 0.f);
    // The negative bound lets particles turn either way, up to 100 turns a second backwards.
    CheckRange(v, "spin", spin, -36000.f);
    if (!(endSize >= 0.f)) v.Refuse("endSize", "must not be negative");
    if (!(drag >= 0.f)) v.Refuse("drag", "must not be negative");
    if (!(spread >= 0.f && spread <= 180.f)) v.Refuse("spread", "must be from 0 to 180 degrees");
    if (!(flutter >= 0.f)) v.Refuse("flutter", "must not be negative");
    if (!(fadeOut > 0.f && fadeOut <= 1.f)) v.Refuse("fadeOut", "must be above 0 and at most 1");
    // Compared as integers, since an enum can hold a number that has no enumerator.
    const int shapeValue = static_cast<int>(shape), volumeValue = static_cast<int>(volume);
    if (shapeValue < 0 || shapeValue > 1) v.Refuse("shape", "must be 0 (disc) or 1 (square)");
    if (volumeValue < 0 || volumeValue > 2) v.Refuse("volume", "must be 0 (point), 1 (sphere) or 2 (box)");
}

}  // namespace runtime
