/*
 * Carries text messages between the engine and the Java side of an Android app. Outgoing calls
 * look up a method by name on the activity and call it directly on the caller's thread. Incoming
 * messages may come from any thread, so the native entry point only puts them in a shared inbox,
 * and Pump later hands them to Deliver on its own caller's thread.
 */
#include "engine/platform/AndroidNativeBridge.h"

#include "engine/core/Log.h"

#include <SDL_system.h>
#include <jni.h>

#include <deque>
#include <mutex>
#include <string>

namespace Engine {

namespace {

// Shared by the Java threads and Pump; lock guards both other fields. overflow counts the messages
// dropped since the last Pump.
struct Inbox {
    std::mutex lock;
    std::deque<std::string> texts;
    size_t overflow = 0;
};
// Built on first use, which C++ makes thread-safe, and independent of any bridge object, so a
// message can arrive before a bridge exists.
Inbox& TheInbox() {
    static Inbox inbox;
    return inbox;
}

// A JNIEnv is valid only on its own thread, so it is fetched for each call and not stored.
JNIEnv* Env() { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }

// Logs and clears a pending Java exception; true when there was one.
bool Failed(JNIEnv* env, const char* what) {
    // JNI forbids most calls while an exception is pending, so this check has to follow each call
    // into Java before the next one.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    Log::Error("Native bridge: {} threw a Java exception.", what);
    return true;
}

std::string ToString(JNIEnv* env, jstring s) {
    if (!s) return {};
    const jsize length = env->GetStringUTFLength(s);
    // An over-long text is not copied; a placeholder just over the cap makes Deliver refuse and count it.
    if (length < 0 || static_cast<size_t>(length) > NativeBridge::MaxMessageBytes)
        return std::string(NativeBridge::MaxMessageBytes + 1, ' ');
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out(chars, static_cast<size_t>(length));
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

}  // namespace

AndroidNativeBridge::AndroidNativeBridge() {
    JNIEnv* env = Env();
    jobject local = env ? static_cast<jobject>(SDL_AndroidGetActivity()) : nullptr;
    if (!local) {
        Log::Error("Native bridge: no Android activity.");
        return;
    }
    // A local reference does not outlive its native frame or work on other threads; the global one
    // does, until the destructor deletes it.
    activity = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
}

AndroidNativeBridge::~AndroidNativeBridge() {
    if (JNIEnv* env = Env(); env && activity) env->DeleteGlobalRef(static_cast<jobject>(activity));
}

bool AndroidNativeBridge::HasActivity() const { return activity != nullptr; }

void AndroidNativeBridge::SendMessage(int id, const std::optional<std::string>& json) {
    JNIEnv* env = Env();
    if (!env || !activity) return;
    jobject self = static_cast<jobject>(activity);
    jclass cls = env->GetObjectClass(self);
    jmethodID send = env->GetMethodID(cls, "sendMessage", "(ILjava/lang/String;)V");
    // Deleting a local reference is allowed even with an exception pending, so it can come before
    // the check and cover both outcomes.
    env->DeleteLocalRef(cls);
    if (Failed(env, "sendMessage lookup") || !send) return;
    // No value reaches Java as null, which stays distinct from an empty string.
    jstring payload = json ? env->NewStringUTF(json->c_str()) : nullptr;
    env->CallVoidMethod(self, send, static_cast<jint>(id), payload);
    // Local references are otherwise freed only on return to Java, so a long-running native loop
    // would pile them up.
    if (payload) env->DeleteLocalRef(payload);
    Failed(env, "sendMessage");
}

std::string AndroidNativeBridge::GetInfo() {
    JNIEnv* env = Env();
    if (!env || !activity) return {};
    jobject self = static_cast<jobject>(activity);
    jclass cls = env->GetObjectClass(self);
    jmethodID get = env->GetMethodID(cls, "getInfo", "()Ljava/lang/String;");
    env->DeleteLocalRef(cls);
    if (Failed(env, "getInfo lookup") || !get) return {};
    auto text = static_cast<jstring>(env->CallObjectMethod(self, get));
    if (Failed(env, "getInfo")) return {};
    std::string out = ToString(env, text);
    if (text) env->DeleteLocalRef(text);
    return out;
}

void AndroidNativeBridge::Pump(double) {
    std::deque<std::string> taken;
    size_t overflow = 0;
    {
        std::lock_guard<std::mutex> guard(TheInbox().lock);
        // Swapping keeps the lock short and lets Deliver run without it. A handler that makes Java
        // send a message on this same thread would otherwise deadlock; such a message now waits
        // for the next Pump.
        taken.swap(TheInbox().texts);
        overflow = TheInbox().overflow;
        TheInbox().overflow = 0;
    }
    if (overflow > 0)
        Log::Warning("Native bridge: {} messages arrived while the inbox was full and were dropped.", overflow);
    for (const std::string& text : taken) Deliver(text);
}

}  // namespace Engine

// Called by the Java layer on any thread.
extern "C" JNIEXPORT void JNICALL Java_com_qorvex_minigame_MessageMaster_nativeOnMessage(JNIEnv* env, jclass,
                                                                                         jstring json) {
    // The text is copied before the lock is taken, so a long message does not hold up Pump.
    std::string text = Engine::ToString(env, json);
    Engine::Inbox& inbox = Engine::TheInbox();
    std::lock_guard<std::mutex> guard(inbox.lock);
    // A full inbox refuses the newest message and keeps the older ones in order.
    if (inbox.texts.size() >= Engine::AndroidNativeBridge::MaxInbox) {
        ++inbox.overflow;
        return;
    }
    inbox.texts.push_back(std::move(text));
}
