/*
 * Runs a gun along three paths: Shoot performs one complete shot on request, OnPhysicsStep casts
 * the aim ray, and OnFrame handles barrel spin, lock-on and reloading. They meet in shared fields:
 * Aim leaves AimObject for Seek, Seek leaves `target` for Shoot to hand to the projectiles, and
 * Shoot uses up the magazine that UpdateReload refills. Shoot does not look at OnActive, so an
 * inactive gun can still fire but does not reload. OnCreate and OnStart supply the pool, the owner
 * and the audio source.
 */
#include "game/player/weapons/WeaponLauncher.h"

#include "game/core/DamageBase.h"
#include "game/core/ServiceLocator.h"
#include "game/core/Tags.h"
#include "game/core/TemplatePool.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

void WeaponLauncher::OnCreate() {
    // Looked up in the world, not through the service registry: the registry would build its model of a
    // hero that is still being created.
    smartPooler.Set(GetWorld().FindObjectOfType<App::Spawn::Pooling::TemplatePool>());
}

void WeaponLauncher::OnStart() {
    // An owner given earlier through SetOwner is kept; otherwise the root of the gun's object
    // counts as the shooter.
    if (!Owner.Get()) Owner.Set(&Engine::Component::Owner().Root());
    Engine::AudioSource* source = GetComponent<Engine::AudioSource>();
    if (!source) {
        source = &Engine::Component::Owner().AddComponent<Engine::AudioSource>();
        source->spatialBlend = 1.0f;
    }
    audioSource.Set(source);
    NumBullet = std::max(0, NumBullet);
    // UpdateReload divides by this value, so it must not be zero. The clamp runs once, at start; a
    // later write has to keep to it.
    ReloadTime = std::max(0.001f, ReloadTime);
}

App::Spawn::Pooling::TemplatePool* WeaponLauncher::Pool() const { return smartPooler.Get(); }

Engine::GameObject& WeaponLauncher::CurrentOuter() {
    if (!MissileOuter.empty()) {
        // The list is public and may have shrunk since the last shot, so the index is pulled back
        // into range. An empty handle falls through to the launcher's own object.
        currentOuter = std::clamp(currentOuter, 0, static_cast<int32_t>(MissileOuter.size()) - 1);
        if (Engine::GameObject* o = MissileOuter[static_cast<size_t>(currentOuter)].Get()) return *o;
    }
    return Engine::Component::Owner();
}

void WeaponLauncher::FocusMissileOuterTo(const Engine::Vec3& point) {
    Engine::Transform& t = CurrentOuter().GetTransform();
    // A point on top of the muzzle gives no direction to look along, so the muzzle keeps its
    // rotation.
    if (glm::length(point - t.Position()) > 1e-4f) t.LookAt(point);
}

Engine::Connection WeaponLauncher::RegisterOnShot(Callback callback) { return OnShot.Connect(std::move(callback)); }
Engine::Connection WeaponLauncher::RegisterOnReload(Callback callback) { return OnReload.Connect(std::move(callback)); }

void WeaponLauncher::SetAmmo(int32_t ammo) { Ammo = std::max(0, ammo); }
void WeaponLauncher::SetAmmoReserve(int32_t ammoReserve) { AmmoReserve = std::max(0, ammoReserve); }

void WeaponLauncher::PlayOnce(const Engine::AudioClipPtr& clip) {
    Engine::AudioSource* source = audioSource.Get();
    if (clip && source && source->IsActiveAndEnabled()) source->PlayOneShot(clip);
}

void WeaponLauncher::Shoot() {
    // One round is put in before each attempt, so the magazine test cannot refuse a gun with
    // infinite ammo; an accepted shot takes it out again.
    if (InfinityAmmo) Ammo = 1;
    else if (Ammo < 1) return;
    const float now = GetTime().GameTime();
    // With FireRate 0.1 a shot at 10.0 leaves nextFireTime at 10.1, so the next one is accepted
    // only after 10.2.
    if (now <= nextFireTime + FireRate) return;
    nextFireTime = now;
    torqueTemp = TorqueSpeedAxis;
    // One round per shot, whatever NumBullet is: a gun with NumBullet 8 sends out eight
    // projectiles for it.
    Ammo -= 1;

    Engine::World& world = GetWorld();
    App::Spawn::Pooling::TemplatePool* pool = Pool();
    Engine::GameObject& origin = CurrentOuter();
    const Engine::Vec3 originPos = origin.GetTransform().Position();
    const Engine::Quat originRot = origin.GetTransform().Rotation();
    // The position and rotation above are read before the index moves on; with two muzzles,
    // successive shots start at 0, 1, 0.
    if (!MissileOuter.empty()) currentOuter = (currentOuter + 1) % static_cast<int32_t>(MissileOuter.size());

    if (Muzzle.IsSet()) {
        if (Engine::GameObject* flash = App::Spawn::Pooling::TemplatePool::Take(pool, world, Muzzle)) {
            flash->GetTransform().SetPositionAndRotation(originPos, originRot);
            flash->SetParent(&CurrentOuter());
            // Back to the pool after its time (a pooled flash is never destroyed).
            App::Spawn::Pooling::TemplatePool::Release(pool, *flash, MuzzleLifeTime);
        }
    }

    if (Missile.IsSet()) {
        const Engine::Vec3 forward = CurrentOuter().GetTransform().Forward();
        Engine::Rigidbody* ownerBody = Owner.Get() ? Owner->GetComponent<Engine::Rigidbody>() : nullptr;
        for (int32_t i = 0; i < NumBullet; ++i) {
            Engine::Random& r = GetRandom();
            const Engine::Vec3 s(r.Range(-Spread, Spread), r.Range(-Spread, Spread), r.Range(-Spread, Spread));
            // Each projectile draws its own scatter. Spread 1 shifts each axis by at most 0.01,
            // which is about 1 m at a distance of 100 m. A sum too short to normalize falls back
            // to the plain forward.
            const Engine::Vec3 direction = Engine::SafeNormalize(forward + s / 100.0f, forward);
            Engine::GameObject* shot = App::Spawn::Pooling::TemplatePool::Take(pool, world, Missile);
            // A failed take costs this projectile only; the rest of the shot goes on.
            if (!shot) continue;
            shot->GetTransform().SetPositionAndRotation(originPos, originRot);
            // The projectile may carry either base class, so both are looked for. The values are
            // written on each take because a pooled object can still hold those of its last user.
            if (auto* damage = shot->GetComponent<DamageBase>()) {
                damage->smartPooler.Set(pool);
                damage->Owner = Owner;
                damage->TargetTag = TargetTag;
                damage->IgnoreTag = IgnoreTag;
            }
            if (auto* weapon = shot->GetComponent<WeaponBase>()) {
                weapon->Owner = Owner;
                weapon->Target = target;
                weapon->TargetTag = TargetTag;
                weapon->IgnoreTag = IgnoreTag;
            }
            // Projectiles travel or cast their ray along their own forward, so the scatter has to
            // be in the rotation, not only in the force below.
            shot->GetTransform().SetRotation(Engine::LookRotation(direction));
            if (RigidbodyProjectile) {
                if (auto* body = shot->GetComponent<Engine::Rigidbody>()) {
                    // The projectile starts with the owner's speed, so one fired from a moving
                    // vehicle keeps that motion. Without an owner body the zero wipes what an
                    // earlier flight left.
                    if (ownerBody) body->SetVelocity(ownerBody->Velocity());
                    else body->SetVelocity(Engine::Vec3(0.0f));
                    body->AddForce(direction * ForceShoot);
                }
            }
        }
    }

    if (Shell.IsSet()) {
        Engine::GameObject* port = &Engine::Component::Owner();
        if (!ShellOuter.empty()) {
            // There may be fewer ports than muzzles: with a single port, index 1 is clamped to 0.
            const size_t at =
                static_cast<size_t>(std::clamp(currentOuter, 0, static_cast<int32_t>(ShellOuter.size()) - 1));
            if (Engine::GameObject* o = ShellOuter[at].Get()) port = o;
        }
        if (Engine::GameObject* shell = App::Spawn::Pooling::TemplatePool::Take(pool, world, Shell)) {
            Engine::Random& r = GetRandom();
            shell->GetTransform().SetPositionAndRotation(
                port->GetTransform().Position(),
                Engine::EulerToQuat({r.Range(0.0f, 360.0f), r.Range(0.0f, 360.0f), r.Range(0.0f, 360.0f)}));
            if (auto* body = shell->GetComponent<Engine::Rigidbody>()) {
                body->SetVelocity(Engine::Vec3(0.0f));
                body->AddForce(port->GetTransform().Forward() * static_cast<float>(ShellOutForce));
            }
            App::Spawn::Pooling::TemplatePool::Release(pool, *shell, ShellLifeTime);
        }
    }

    if (!SoundGun.empty()) {
        const int pick = GetRandom().Range(0, static_cast<int>(SoundGun.size()));
        PlayOnce(SoundGun[static_cast<size_t>(pick)]);
    }
    nextFireTime += FireRate;
    // Raised last, so listeners see the spent round and the new fire time. A listener that calls
    // Shoot again at once is refused by the interval.
    OnShot.Invoke();
}

void WeaponLauncher::OnPhysicsStep() {
    if (OnActive) Aim();
}

// The ray has three outcomes. A hit on something else sets both the point and the object, a miss
// clears the object and puts the point at full range, and a hit on anything with the shooter's tag
// leaves both as they were.
void WeaponLauncher::Aim() {
    Engine::Transform* from = &GetTransform();
    if (OnScreenAiming) {
        Engine::GameObject* cam = CurrentCamera.Get();
        if (!cam) return;
        from = &cam->GetTransform();
    }
    const Engine::Vec3 origin = from->Position();
    const Engine::Vec3 forward = from->Forward();
    const float range = static_cast<float>(std::max(0, MaxAimRange));
    Engine::RaycastHit hit;
    auto& physics = GetWorld().GetOrAddSystem<Engine::PhysicsWorld>();
    if (physics.Raycast(origin, forward, hit, range)) {
        const Engine::GameObject* shooter = Owner.Get();
        if (!shooter || hit.collider->Owner().GetTag() != shooter->GetTag()) {
            AimPoint = hit.point;
            AimObject.Set(&hit.collider->Owner());
        }
    } else {
        AimObject.Reset();
        AimPoint = origin + forward * range;
    }
}

// A lock is allowed only once TimeToLock has passed since timetolockcount, which restarts when a
// lock is lost or the magazine runs empty. With TimeToLock 2, a target lost at 30.0 means no new
// lock until after 32.0.
void WeaponLauncher::Seek() {
    const float now = GetTime().GameTime();
    const Engine::Vec3 position = GetTransform().Position();
    const Engine::Vec3 forward = GetTransform().Forward();
    auto inCone = [&](const Engine::GameObject& o) {
        const Engine::Vec3 d = o.GetTransform().Position() - position;
        const float length = glm::length(d);
        if (length > DistanceLock) return false;
        if (length < 1e-5f) return true;
        // With AimDirection 0.8 an object 30 degrees off the forward passes (cosine 0.87) and one
        // at 40 degrees does not (0.77).
        return glm::dot(d / length, forward) >= AimDirection;
    };
    for (const std::string& tag : TargetTag) {
        std::vector<Engine::GameObject*> tagged = GetWorld().FindGameObjectsWithTag(tag);
        if (tagged.empty()) continue;
        Engine::GameObject* aimed = AimObject.Get();
        // An object under the aim ray takes precedence over the cone search for its tag, even
        // while the wait is still running. Its angle is not tested here; the check after the loop
        // drops it in the same call if it is outside the cone.
        if (aimed && aimed->CompareTag(tag) &&
            glm::length(aimed->GetTransform().Position() - position) <= DistanceLock) {
            if (now > timetolockcount + TimeToLock) target.Set(aimed);
        } else {
            for (Engine::GameObject* o : tagged)
                if (inCone(*o) && now > timetolockcount + TimeToLock) target.Set(o);
        }
    }
    if (Engine::GameObject* locked = target.Get()) {
        const Engine::Vec3 d = locked->GetTransform().Position() - position;
        const float length = glm::length(d);
        const bool inFront = length < 1e-5f || glm::dot(d / length, forward) > AimDirection;
        if (length > DistanceLock || !inFront) {
            target.Reset();
            timetolockcount = now;
        }
    }
}

void WeaponLauncher::UpdateReload(float now) {
    if (Reloading) {
        // For a reload of 2 s begun at 10.0, the time 10.5 gives (12.0 - 10.5) / 2 = 0.75.
        ReloadingProcess = std::clamp((reloadTimeTemp + ReloadTime - now) / ReloadTime, 0.0f, 1.0f);
        if (now >= reloadTimeTemp + ReloadTime) {
            Reloading = false;
            ReloadingProcess = 0.0f;
            PlayOnce(SoundReloaded);
            // Rounds set into the magazine during the reload stay; the reload tops them up.
            const int32_t moved = std::min(AmmoReserve, std::max(0, AmmoMax - Ammo));
            Ammo += moved;
            AmmoReserve -= moved;
        }
        return;
    }
    if (Ammo <= 0) {
        // An empty magazine drops the lock and restarts its wait. Once a reload is running this
        // part is skipped, so the wait counts on; with no reserve it repeats every frame and no
        // lock can build up.
        timetolockcount = now;
        target.Reset();
        if (AmmoReserve >= 1) {
            Reloading = true;
            ReloadingProcess = 1.0f;
            reloadTimeTemp = now;
            PlayOnce(SoundReloading);
            // Listeners hear of the start of the reload, before any round has moved.
            OnReload.Invoke();
        }
    }
}

void WeaponLauncher::OnFrame() {
    // The camera is only needed for screen aiming: a scene without one (a headless test) still reloads.
    if (!CurrentCamera.Get()) {
        CurrentCamera.Set(App::ServiceLocator::GetSceneObject(App::Tags::MainCamera, false));
        // The frame that finds the camera ends here, and the rest begins with the next one. When
        // none is found the frame carries on.
        if (CurrentCamera.Get()) return;
    }
    if (!OnActive) return;
    const float dt = GetTime().DeltaTime();
    if (Engine::GameObject* barrel = TorqueObject.Get()) {
        barrel->GetTransform().Rotate(torqueTemp * dt);
        // The spin loses the share dt of itself per frame: at 0.02 s a frame keeps 98%, which
        // leaves about 36% after a second. Each shot sets it back to full.
        torqueTemp = glm::mix(torqueTemp, Engine::Vec3(0.0f), std::clamp(dt, 0.0f, 1.0f));
    }
    // Seek runs first, so a lock made in a frame with an empty magazine is dropped again by
    // UpdateReload when no reload is running.
    if (Seeker) Seek();
    UpdateReload(GetTime().GameTime());
}
