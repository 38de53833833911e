#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

// The weak references that script objects hold to what they stand for (a model, an
// animation), kept in chunks that a never-destroyed store holds rather than in blocks of
// their own. Only the engine's heap points to a script object's reference, and the leak
// checker of a sanitized build does not search that heap: it leaves blocks that the engine
// allocated to the engine, but a reference made by a native called from compiled script
// code has no frame of the engine where it was made, and every one alive was reported
// leaked. Held by the store, they are reachable as long as they are in use.
template <class T>
class ZQJsReferenceStore {
public:
    // A reference to `target` in the store, or null when no memory is left.
    static std::weak_ptr<T>* take(const std::weak_ptr<T>& target) {
        State& store = state();
        std::lock_guard<std::mutex> lock(store.mutex);
        if (store.free.empty() && !grow(store)) return nullptr;
        std::weak_ptr<T>* reference = store.free.back();
        store.free.pop_back();
        *reference = target;
        return reference;
    }
    // Gives back a reference that take() made; null does nothing.
    static void give(std::weak_ptr<T>* reference) {
        if (!reference) return;
        State& store = state();
        std::lock_guard<std::mutex> lock(store.mutex);
        reference->reset();
        store.free.push_back(reference);
    }

private:
    static constexpr size_t kChunk = 256;

    struct State {
        std::mutex mutex;
        std::vector<std::unique_ptr<std::weak_ptr<T>[]>> chunks;
        std::vector<std::weak_ptr<T>*> free;
    };
    static State& state() {
        // Never destroyed: a script object may be collected while the program ends.
        static State* store = new State();
        return *store;
    }
    static bool grow(State& store) {
        try {
            store.free.reserve(store.free.size() + kChunk);
            store.chunks.push_back(std::make_unique<std::weak_ptr<T>[]>(kChunk));
        } catch (const std::bad_alloc&) {
            return false;
        }
        std::weak_ptr<T>* chunk = store.chunks.back().get();
        for (size_t i = kChunk; i > 0; --i) store.free.push_back(chunk + i - 1);
        return true;
    }
};
