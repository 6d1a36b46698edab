// Resolving runs for every collider of every overlap and trigger contact, several times per physics
// step, so it must not allocate. Counts global allocations around the calls.
#include "game/core/Tags.h"
#include "game/core/WhoIs.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

// The sanitizer build keeps its own allocator (replacing it there mixes allocation families).
#if defined(__SANITIZE_ADDRESS__)
#define SC_ASAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SC_ASAN_BUILD 1
#endif
#endif
#if !defined(SC_ASAN_BUILD)
#define SC_COUNT_ALLOCATIONS 1
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// GCC sees free() inside a replacement operator delete as a mismatch; here the pair is ours on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

TEST(WhoIsAllocation, ResolvingAllocatesNothing) {
#ifndef SC_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocations are not counted in the sanitizer build";
#endif
    App::Tags::DefineAll();
    App::WhoIs::Initialize();
    Engine::World world;
    Engine::GameObject& ped = world.CreateObject("Ped");
    ped.SetTag("Enemy");
    Engine::GameObject& hips = world.CreateObject("Hips", &ped);
    Engine::GameObject& bone = world.CreateObject("Bone", &hips);
    bone.SetTag("RagdollPart");
    Engine::GameObject& wall = world.CreateObject("Wall");
    const App::WhoIsMasks& m = App::WhoIs::M();
    App::WhoIsSeenSet seen;
    seen.Reserve(16);

    const long before = allocations.load();
    int hits = 0;
    for (int i = 0; i < 100; ++i) {
        hits += !App::WhoIs::Resolve(bone, m.MolotovExplosion).IsEmpty();
        hits += !App::WhoIs::Resolve(bone, m.BulletImpactResolving).IsEmpty();
        hits += !App::WhoIs::Resolve(wall, m.AIScanner).IsEmpty();
        hits += !App::WhoIs::ResolveCollision(ped, m.AllHumans).IsEmpty();
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(hits, 300);
}
