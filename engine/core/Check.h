#pragma once
// SC_CHECK(cond): a guard for conditions that only a programming error breaks (a null that the caller
// promised, an index past the end, a call in the wrong phase). Outside input never reaches one; bad data
// is logged and answered with its documented default instead.
//
// Debug builds (NDEBUG not defined): a failed check prints the condition and its place and aborts.
// Release builds: it logs an error ("Check failed: cond (file:line)") and evaluates to false, so the
// caller answers with a neutral value and the game carries on:
//
//     if (!SC_CHECK(index < slots.size())) return {};
//
// The condition is evaluated exactly once in both builds. Defining SC_CHECK_LOG_ONLY before including
// this header selects the release behaviour in a debug build (the tests of the release path use it).

namespace Engine::Detail {

// Log the failed check as an error; always false.
bool CheckFailed(const char* condition, const char* file, int line);
// Print the failed check to stderr and abort.
[[noreturn]] bool CheckAbort(const char* condition, const char* file, int line);

}  // namespace Engine::Detail

#if defined(NDEBUG) || defined(SC_CHECK_LOG_ONLY)
#define SC_CHECK(cond) (static_cast<bool>(cond) ? true : ::Engine::Detail::CheckFailed(#cond, __FILE__, __LINE__))
#else
#define SC_CHECK(cond) (static_cast<bool>(cond) ? true : ::Engine::Detail::CheckAbort(#cond, __FILE__, __LINE__))
#endif
