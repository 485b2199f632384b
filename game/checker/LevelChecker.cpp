/*
 * Inspects the loaded level and the current screen and reports problems as text, an empty result
 * meaning none was found. Check covers the layout: it stops without a runner, takes the runner's
 * way-points as a polyline and, if that has length, tests the finish line, the enemies and the
 * start against it. CheckTaps, CheckMenu and CheckVisibility depend on the screen, so they pair a
 * problem with the current screen size. JoinByScreen then merges equal problems found at several
 * sizes into one line. The checks append to the caller's list and clear nothing, so one list can
 * gather several runs.
 */
#include "game/checker/LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>
#include <memory>

#include "game/checker/FieldReader.h"
#include "game/gameplay/Playfield.h"
#include "game/gameplay/TapLayers.h"
#include "game/gameplay/TapTargets.h"
#include "game/ui/ClearOfLevel.h"
#include "game/ui/ScreenBar.h"
#include "runtime/app/Application.h"
#include "runtime/render/Camera.h"
#include "game/gameplay/ControllBox.h"
#include "game/gameplay/EndPoint.h"
#include "game/gameplay/FInishLine.h"
#include "game/gameplay/GlidePathService.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RopeObstacle.h"
#include "game/gameplay/main/Enemy.h"
#include "runtime/app/Engine.h"
#include "runtime/nav/NavMeshData.h"
#include "runtime/nav/NavigationSystem.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Physics.h"
#include "runtime/rope/Rope.h"
#include "runtime/scene/GameObject.h"

namespace Main::Checker {
namespace {

// Height of the runner's body centre and its half width, for the corridor it sweeps.
constexpr float kBodyHeight = 0.95f;
constexpr float kBodyRadius = 0.45f;
// Spacing, in world units, of the path samples for the finish line and the start; the enemy check
// uses a coarser step of 1.
constexpr float kSampleStep = 0.1f;

// A way-point polyline walked by distance.
class PathLine {
public:
    // Sums the segment lengths once. Fewer than two points, or points that all coincide, give
    // length 0, which Check rejects before any test walks the path.
    explicit PathLine(std::vector<glm::vec3> points) : m_Points(std::move(points)) {
        for (size_t i = 1; i < m_Points.size(); ++i) m_Length += glm::distance(m_Points[i - 1], m_Points[i]);
    }

    float Length() const { return m_Length; }

    // Uses up the distance segment by segment, then interpolates within the segment where it ends.
    // With points (0,0,0), (0,0,4), (3,0,4), At(5) spends 4 on the first segment and goes 1/3
    // along the second, to (1,0,4). Needs at least one point.
    glm::vec3 At(float distance) const {
        for (size_t i = 1; i < m_Points.size(); ++i) {
            float segment = glm::distance(m_Points[i - 1], m_Points[i]);
            // Testing segment > 0 skips repeated way-points, which would otherwise divide by zero.
            if (distance <= segment && segment > 0.f) return m_Points[i - 1] + (m_Points[i] - m_Points[i - 1]) * (distance / segment);
            distance -= segment;
        }
        // A distance beyond the end, rounding included, lands on the last way-point.
        return m_Points.back();
    }

    // Points every step from one distance to another.
    std::vector<glm::vec3> Samples(float from, float to, float step) const {
        std::vector<glm::vec3> out;
        for (float s = from; s < to; s += step) out.push_back(At(s));
        // The end is added separately because the step need not divide the range: 0 to 2.5 by 1
        // gives 0, 1, 2 and 2.5. The step must be positive or the loop would not end.
        out.push_back(At(to));
        return out;
    }

private:
    std::vector<glm::vec3> m_Points;
    float m_Length = 0.f;
};

// Leaves height out, so points of the mesh, a rope or the path compare by their place on the
// ground.
float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

bool InsideBox(const runtime::BoxCollider& box, const glm::vec3& world) {
    // Working in the box's local space lets a rotated or scaled box be tested with plain half
    // extents; a point exactly on a face counts as inside.
    glm::vec3 local = box.GetTransform().InverseTransformPoint(world) - box.GetCenter();
    glm::vec3 half = box.GetSize() * 0.5f;
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

// Adds at most one problem. The first finish line found is the one tested, and it must be a box
// because the test is a point-in-box test.
void CheckFinishLine(const PathLine& path, std::vector<std::string>& problems) {
    std::vector<FInishLine*> lines = runtime::FindObjectsOfType<FInishLine>();
    if (lines.empty()) {
        problems.push_back("no finish line");
        return;
    }
    runtime::BoxCollider* box = lines.front()->GetGameObject().GetComponent<runtime::BoxCollider>();
    if (box == nullptr) {
        problems.push_back("the finish line has no box trigger");
        return;
    }
    // Walks from the start at body-centre height; the first sample inside the box is where the
    // runner enters, and that sample alone decides the outcome.
    for (float s = 0.f; s <= path.Length(); s += kSampleStep) {
        if (!InsideBox(*box, path.At(s) + glm::vec3(0.f, kBodyHeight, 0.f))) continue;
        // The start is tested first, so on a path short enough for both conditions to hold, the
        // start problem is the one reported.
        if (s < LevelChecker::kStartClearance)
            problems.push_back("the runner starts on the finish line");
        else if (s > path.Length() - LevelChecker::kRunOut)
            problems.push_back("the finish line is at the end of the path, not before it");
        return;
    }
    problems.push_back("the finish line is not on the path");
}

// A shuffle offset as the checker names it: "(x -2, z 1)".
std::string Shuffled(const glm::vec3& offset) {
    // lround is needed because a cast truncates: an offset stored as -1.9999 would print as -1
    // instead of -2.
    return "(x " + std::to_string(int(std::lround(offset.x))) + ", z " + std::to_string(int(std::lround(offset.z))) + ")";
}

std::string JoinShuffles(const std::vector<std::string>& shuffles) {
    std::string text;
    for (const std::string& each : shuffles) text += (text.empty() ? "" : " ") + each;
    return text;
}

// A level without enemies needs no navigation mesh, so that case returns before the mesh is looked
// up.
void CheckEnemies(const PathLine& path, std::vector<std::string>& problems) {
    std::vector<main::Enemy*> enemies = runtime::FindObjectsOfType<main::Enemy>();
    if (enemies.empty()) return;
    runtime::NavigationSystem* navigation = runtime::NavigationSystem::Current();
    std::shared_ptr<runtime::NavMeshData> mesh = navigation ? navigation->ActiveMesh() : nullptr;
    if (!mesh) {
        problems.push_back("enemies but no navigation mesh");
        return;
    }
    // Path points moved onto the mesh, one per unit of path. The search allows more height (1.5)
    // than sideways distance (0.5), and points with no mesh nearby are dropped.
    std::vector<glm::vec3> targets;
    for (const glm::vec3& point : path.Samples(0.f, path.Length(), 1.f)) {
        glm::vec3 onMesh;
        if (mesh->SamplePosition(point, glm::vec3(0.5f, 1.5f, 0.5f), onMesh)) targets.push_back(onMesh);
    }
    if (targets.empty()) {
        problems.push_back("the runner's path is off the navigation mesh");
        return;
    }
    // The shuffle moves every enemy before the level starts: each of its places must stand on the
    // mesh and lead to the path.
    for (main::Enemy* enemy : enemies) {
        const std::string& name = enemy->GetGameObject().GetName();
        std::vector<std::string> off, stranded;
        const std::vector<glm::vec3> places = enemy->StartPlaces();
        // Read in parallel with the places: offset i must be the shuffle that produced place i, or
        // the problem text names the wrong shuffle.
        const std::vector<glm::vec3> offsets = main::Enemy::ShuffleOffsets();
        for (size_t i = 0; i < places.size(); ++i) {
            const glm::vec3& place = places[i];
            const std::string at = Shuffled(offsets[i]);
            glm::vec3 start;
            if (!mesh->SamplePosition(place, glm::vec3(0.6f, 1.5f, 0.6f), start)) {
                // Without a point on the mesh there is nowhere to start a path search, so the
                // place is listed as off and not also as stranded.
                off.push_back(at);
                continue;
            }
            // A fresh copy for this place, since the order by distance depends on where the enemy
            // starts.
            std::vector<glm::vec3> nearest = targets;
            std::sort(nearest.begin(), nearest.end(), [&](const glm::vec3& a, const glm::vec3& b) {
                return HorizontalDistance(a, start) < HorizontalDistance(b, start);
            });
            // Limits the path searches to the six nearest targets; if none of them can be reached,
            // the place counts as stranded. The min matters when there are fewer than six, as
            // resize would otherwise pad the list with made-up points.
            nearest.resize(std::min<size_t>(nearest.size(), 6));
            bool reached = false;
            for (const glm::vec3& target : nearest) {
                std::vector<glm::vec3> corners;
                // A blocked target still gives a path, to the closest point that can be reached.
                if (mesh->FindPath(start, target, corners) && !corners.empty() &&
                    HorizontalDistance(corners.back(), target) < 0.75f) {
                    reached = true;
                    break;
                }
            }
            if (!reached) stranded.push_back(at);
        }
        // Gathers all bad shuffles of one enemy into a single line instead of one line per
        // shuffle.
        if (!off.empty()) problems.push_back("enemy " + name + " is off the navigation mesh when shuffled by " + JoinShuffles(off));
        if (!stranded.empty())
            problems.push_back("enemy " + name + " cannot reach the runner's path when shuffled by " + JoinShuffles(stranded));
    }
}

// Searches up the hierarchy, so a collider on a child object of the runner counts as the runner
// too.
bool BelongsToRunner(const runtime::GameObject& object) { return object.GetComponentInParent<Player>() != nullptr; }

// Sweeps the runner's body along the first stretch of path. Colliders are found with overlap
// spheres; ropes are tested separately through their particles.
void CheckStart(const PathLine& path, std::vector<std::string>& problems) {
    // The min keeps the stretch within a path shorter than the start clearance.
    std::vector<glm::vec3> start = path.Samples(0.f, std::min(LevelChecker::kStartClearance, path.Length()), kSampleStep);
    std::vector<std::string> names;
    // Samples 0.1 apart with a radius of 0.45 meet the same collider many times, so a name is kept
    // once. Different objects sharing a name therefore give one problem.
    auto add = [&names](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    for (const glm::vec3& point : start)
        for (runtime::Collider* collider :
             runtime::Physics::OverlapSphere(point + glm::vec3(0.f, kBodyHeight, 0.f), kBodyRadius)) {
            const runtime::GameObject& object = collider->GetGameObject();
            // The runner's own colliders naturally overlap its start, and a finish line there is
            // CheckFinishLine's to report.
            if (BelongsToRunner(object) || object.GetComponentInParent<FInishLine>() != nullptr) continue;
            add(object.GetName());
        }
    for (runtime::Rope* rope : runtime::FindObjectsOfType<runtime::Rope>()) {
        // Contact distance between the body and a particle: with a particle radius of 0.05 it is
        // 0.5, and particles 2.4 or more above the path point (2 * 0.95 + 0.5) pass overhead.
        float reach = kBodyRadius + rope->GetParticleRadius();
        for (const glm::vec3& particle : rope->GetParticlePositions()) {
            bool touches = std::any_of(start.begin(), start.end(), [&](const glm::vec3& point) {
                return HorizontalDistance(point, particle) < reach && particle.y - point.y < 2.f * kBodyHeight + reach;
            });
            if (touches) {
                add(rope->GetGameObject().GetName());
                // One touching particle is enough to name the rope.
                break;
            }
        }
    }
    for (const std::string& name : names) problems.push_back(name + " overlaps the path at the runner's start");
}

// Where a world point shows on the current screen: "" when it is clear, else what hides it.
std::string Hidden(const runtime::Camera& camera, const std::vector<Main::UI::CoveredStrip>& strips, const glm::vec3& world) {
    // The z test comes first because a point at or behind the camera has no meaningful screen x
    // and y.
    glm::vec3 screen = camera.WorldToScreenPoint(world);
    if (screen.z <= 0.f || screen.x < 0.f || screen.y < 0.f || screen.x >= float(runtime::Screen::Width()) ||
        screen.y >= float(runtime::Screen::Height()))
        return "off screen";
    // The first strip containing the point gives the answer, so the order of the strips matters
    // where they overlap.
    for (const Main::UI::CoveredStrip& strip : strips)
        if (screen.x >= strip.rect.x && screen.y >= strip.rect.y && screen.x < strip.rect.x + strip.rect.width &&
            screen.y < strip.rect.y + strip.rect.height)
            return "under the " + (strip.name == "TopBar" ? std::string("top bar") : strip.name);
    return "";
}

// The part of a target's area a tap can reach: inside the screen and clear of the strips.
TapTargets::Box Reachable(const TapTargets::Box& area) {
    float top, bottom;
    Main::UI::OpenRows(top, bottom);
    // Intersects the area with the open rows and the screen's width; y grows from top to bottom
    // here.
    TapTargets::Box open{glm::max(area.min, glm::vec2(0.f, top)),
                         glm::min(area.max, glm::vec2(float(runtime::Screen::Width()), bottom))};
    // An area wholly outside would end up with max below min. For x from -50 to -10, min becomes 0
    // and max stays -10; raising max to 0 gives width 0 rather than a negative size.
    open.max = glm::max(open.max, open.min);
    return open;
}

// Returns 0 when the scene has no TapLayers, which CheckTaps reports as missing tap settings.
float MinimumTapSize() {
    TapLayers* taps = runtime::FindObjectOfType<TapLayers>();
    return taps ? taps->MinimumSize() : 0.f;
}

}  // namespace

void LevelChecker::CheckTaps(std::vector<std::pair<std::string, std::string>>& findings) {
    runtime::Camera* camera = runtime::Camera::Main();
    if (camera == nullptr) return;
    const std::string screen = std::to_string(runtime::Screen::Width()) + "x" + std::to_string(runtime::Screen::Height());
    const float minimum = MinimumTapSize();
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(minimum > 0.f)) {
        findings.push_back({"no tap settings in the scene", screen});
        return;
    }
    const std::vector<TapTargets::Target> targets = TapTargets::Find(*camera, minimum);
    for (const TapTargets::Target& target : targets) {
        const std::string& name = target.object->GetName();
        // Measures what is left after clipping, so a target large enough by itself can still fail
        // when it is partly covered or off screen.
        const glm::vec2 open = Reachable(target.area).Size();
        // Half a pixel of slack for rounding in the projection.
        if (open.x + 0.5f < minimum || open.y + 0.5f < minimum)
            findings.push_back({name + "'s tap area is smaller than " + std::to_string(int(minimum)) + " px", screen});
        // Asks the picking code who wins a tap at the target's centre; another target, or none,
        // means that tap misses its object.
        if (runtime::GameObject* picked = TapTargets::Pick(targets, target.centre); picked != target.object)
            findings.push_back({name + "'s centre is taken by " + (picked ? picked->GetName() : std::string("nothing")), screen});
    }
}

void LevelChecker::CheckMenu(std::vector<std::pair<std::string, std::string>>& findings) {
    runtime::Camera* camera = runtime::Camera::Main();
    Main::UI::ClearOfLevel* menu = runtime::FindObjectOfType<Main::UI::ClearOfLevel>();
    if (camera == nullptr || menu == nullptr) return;
    const std::string screen = std::to_string(runtime::Screen::Width()) + "x" + std::to_string(runtime::Screen::Height());
    if (!menu->ShowsLevelNumber()) findings.push_back({"the menu shows no level number", screen});
    // The overlap test below takes the last kept box as the runner's, so it makes no sense without
    // a runner.
    if (runtime::FindObjectOfType<Player>() == nullptr) return;
    const std::vector<Main::UI::ClearOfLevel::Box> kept = Main::UI::ClearOfLevel::KeptInView(*camera);
    if (kept.empty()) return;
    // Relies on KeptInView putting the runner's box last; a change of that order would silently
    // test another object.
    const Main::UI::ClearOfLevel::Box& runner = kept.back();
    // Strict comparisons mean boxes that merely share an edge do not overlap.
    for (const Main::UI::ClearOfLevel::Box& box : menu->MenuBoxes())
        if (box.min.x < runner.max.x && runner.min.x < box.max.x && box.min.y < runner.max.y && runner.min.y < box.max.y) {
            findings.push_back({"the menu covers the runner", screen});
            break;
        }
}

// Gives the shortest side, not a surface: reachable areas of 96x120 and 110x88 give 88. A target
// that is fully hidden gives 0.
float LevelChecker::SmallestTapArea() {
    runtime::Camera* camera = runtime::Camera::Main();
    if (camera == nullptr) return 0.f;
    float smallest = std::numeric_limits<float>::infinity();
    for (const TapTargets::Target& target : TapTargets::Find(*camera, MinimumTapSize())) {
        const glm::vec2 open = Reachable(target.area).Size();
        smallest = std::min({smallest, open.x, open.y});
    }
    // Still infinite when there were no targets; callers get 0 then, the same as without a camera.
    return std::isfinite(smallest) ? smallest : 0.f;
}

const std::vector<LevelChecker::Screen>& LevelChecker::Screens() {
    // Built on the first call and kept, so the returned reference stays valid. The ratios of
    // second to first number run from 1.33 (1536, 2048) to 2.33 (1080, 2520).
    static const std::vector<Screen> s_Screens{{1080, 1920}, {1080, 2400}, {1080, 2520}, {1536, 2048}};
    return s_Screens;
}

void LevelChecker::CheckVisibility(std::vector<std::pair<std::string, std::string>>& findings) {
    runtime::Camera* camera = runtime::Camera::Main();
    const std::string screen = std::to_string(runtime::Screen::Width()) + "x" + std::to_string(runtime::Screen::Height());
    if (camera == nullptr) {
        findings.push_back({"no camera shows the level", screen});
        return;
    }
    std::vector<Main::UI::CoveredStrip> strips = Main::UI::CoveredStrips();
    // Reports a subject once per distinct reason, not once per point: two points off screen and
    // one under the top bar give two findings.
    auto check = [&](const std::string& subject, const std::vector<glm::vec3>& points) {
        std::vector<std::string> kinds;
        for (const glm::vec3& point : points)
            if (std::string kind = Hidden(*camera, strips, point);
                !kind.empty() && std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
                kinds.push_back(kind);
        for (const std::string& kind : kinds) findings.push_back({subject + " " + kind, screen});
    };
    for (const PlayfieldItem& target : Playfield::TapTargets()) check(target.name + " is", target.points);
    for (const PlayfieldItem& enemy : Playfield::EnemyPlaces()) check("enemy " + enemy.name + " starts", enemy.points);
}

// Groups by problem text in order of first appearance, which is why it searches a vector instead
// of using a sorted map. A at 1080x1920, B at 1080x1920, then A at 1080x2400 gives "A at 1080x1920
// and 1080x2400", then "B at 1080x1920".
std::vector<std::string> LevelChecker::JoinByScreen(const std::vector<std::pair<std::string, std::string>>& findings) {
    std::vector<std::pair<std::string, std::vector<std::string>>> joined;
    for (const auto& [problem, screen] : findings) {
        // An init-capture: clang 14 cannot capture a structured binding itself.
        auto it = std::find_if(joined.begin(), joined.end(),
                               [&problem = problem](const auto& entry) { return entry.first == problem; });
        // The iterator must be taken from insert, since growing the vector can invalidate the old
        // one.
        if (it == joined.end()) it = joined.insert(joined.end(), {problem, {}});
        // Two objects with the same name can yield the same problem twice on one screen; the size
        // is still listed once.
        if (std::find(it->second.begin(), it->second.end(), screen) == it->second.end()) it->second.push_back(screen);
    }
    std::vector<std::string> problems;
    for (const auto& [problem, screens] : joined) {
        std::string text = problem + " at ";
        // Nothing goes before the first size, " and " before the last and ", " between the others;
        // a single size takes the first case and gets no "and".
        for (size_t i = 0; i < screens.size(); ++i)
            text += (i == 0 ? "" : i + 1 == screens.size() ? " and " : ", ") + screens[i];
        problems.push_back(text);
    }
    return problems;
}

// Must run once the runner has built its path, since the way-points are read from its path
// service. A missing path skips the path checks but not the rope and box checks at the end.
std::vector<std::string> LevelChecker::Check() {
    std::vector<std::string> problems;
    Player* runner = runtime::FindObjectOfType<Player>();
    if (runner == nullptr) {
        problems.push_back("no runner");
        return problems;
    }
    // Looked up by field name, so renaming the runner's field makes this report a speed problem; a
    // missing field and NaN are treated like a speed of zero.
    std::optional<float> speed = FieldReader::ReadFloat(*runner, "_speed");
    if (!speed || !(*speed > 0.f)) problems.push_back("the runner's speed is not positive");
    GlidePathService* service = runner->pathService();
    if (service == nullptr || service->wayPoints().size() < 2) {
        // A runner refused for its speed never builds its path; that is one problem, not two.
        if (problems.empty()) problems.push_back("no path (the runner needs two or more way-points)");
    } else {
        PathLine path(service->wayPoints());
        // Two or more way-points on the same spot pass the count test above yet give no line to
        // walk.
        if (!(path.Length() > 0.f)) {
            problems.push_back("the path has no length");
        } else {
            CheckFinishLine(path, problems);
            CheckEnemies(path, problems);
            CheckStart(path, problems);
        }
    }
    // Exactly one is the problem case: none needs no partner, and two or more have each other.
    std::vector<RopeObstacle*> ropes = runtime::FindObjectsOfType<RopeObstacle>();
    if (ropes.size() == 1)
        problems.push_back("rope obstacle " + ropes.front()->GetGameObject().GetName() +
                           " has no other rope obstacle to be sent to");
    if (!runtime::FindObjectsOfType<ControllBox>().empty() && runtime::FindObjectsOfType<EndPoint>().empty())
        problems.push_back("boxes but no end point");
    return problems;
}

}  // namespace Main::Checker
