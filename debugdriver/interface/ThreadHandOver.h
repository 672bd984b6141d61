// Marks where an object passes from one thread to another through Qt's event
// queue, for ThreadSanitizer. The distribution's Qt is not built with the
// sanitizer, so the order its queue's lock gives (everything written before
// postEvent is seen by the receiver) is invisible to it, and every field of a
// posted event would be reported as a race. Without ThreadSanitizer both marks
// compile to nothing.
//
// Threads: HandOver on the thread that queues `object`, after it wrote the
// object and before it is queued; TakeOver on the receiving thread before the
// object is read.
#pragma once

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZELT_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define ZELT_THREAD_SANITIZER 1
#endif

#ifdef ZELT_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

inline void HandOver(const void* object) {
#ifdef ZELT_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(object));
#else
    (void)object;
#endif
}

inline void TakeOver(const void* object) {
#ifdef ZELT_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(object));
#else
    (void)object;
#endif
}
