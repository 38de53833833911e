#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <js/TypeDecls.h>

#include "script/ZQScriptCallClock.h"
#include "script/ZQScriptErrorLines.h"
#include "script/ZQScriptFunction.h"

namespace JS {
class HandleValueArray;
}

class ZQComponentScript;
class ZQJsJobQueue;
class ZQScriptMemoryBound;
class ZQScriptWatchdog;
class JSErrorReport;
class ZQModel;
class ZQModelComponentScript;
template <class T>
class ZQJsRoot;

// The value constructors that the start-up scripts define and the host keeps.
enum class ZQJsConstructorKind : uint8_t { kVec3 = 0, kVec2 = 1, kAABB = 2, kOBB = 3, kRay = 4 };

// The one owner of the JavaScript engine: the context and the global object in which
// every script of a game runs. Built on first use: engine, global object with the
// standard classes, six global functions, the 40 script classes, the start-up scripts
// "scripts/init.js" and "scripts/Event.js", then the five value constructors they define.
// Then it compiles each script component model once and runs it for every component of
// that model, calls script functions by name (quietly or loudly), and reports every
// script error to the log with the asset, component and line that caused it: the first line
// from each place, and so many more a second at most (script/ZQScriptErrorLines.h).
//
// Every entry from the host into script code reports and clears the exception it leaves,
// so an error is attributed to the call that raised it, also inside nested calls. A host
// whose engine could not start answers every call with failure. Main thread only.
//
// Each outermost call into script runs within bounds (script/ZQScriptLimits.h): a watchdog
// stops a call that runs past its time budget ("script ran too long"), a call running when the
// player is asked to close (but for the settings functions when the player itself calls them,
// as the end's save does: they run within a budget of their own), and scripts that hold more storage than they may ("out of
// memory"; while they still do, calls into script are refused). A single allocation of the
// engine's that would take the scripts past that bound fails at once with the engine's own
// "out of memory" error (script/ZQScriptAllocationGate.h). When the outermost call has
// returned, the promise jobs it queued run (within one budget of their own), then rejected
// promises that nothing handled are reported. import() is refused: scripts reach no file.
class ZQScriptController {
public:
    // The start-up scripts a game may hold, evaluated in this order when the host is built.
    static constexpr const char* kStartupScripts[] = {"scripts/init.js", "scripts/Event.js"};

    static ZQScriptController* getInstance();
    // The host when it has been built, else null; never builds it (destructors and
    // callbacks that may run after the host has ended use this).
    static ZQScriptController* current();
    // Whether the host has been built: a settings reset never builds it.
    static bool hasInstance();
    // Lets go of everything held in the engine and ends it (end of the process, tests).
    // Script objects that outlive it are empty.
    static void destroyInstance();
    // Writes the count of the error lines left out in the second not yet over, if a host has
    // been built. The player calls it as it ends: it ends the process without ending the host.
    static void finishErrorLines();
    // The heap cap of hosts started from now on; 0 restores the games' 16 MiB. Tests start
    // hosts whose engine cannot run with it.
    static void setHeapLimit(uint32_t bytes);
    // The time budget of one outermost call from now on; zero restores the players' own.
    // Tests set a small one and let an endless loop run into it.
    static void setCallBudget(std::chrono::milliseconds budget);
    // The time budget of a call of the settings functions from now on; zero restores the
    // players' own.
    static void setSettingsCallBudget(std::chrono::milliseconds budget);
    // The storage the scripts may hold beside the heap, from the next host on; 0 restores
    // the players' own.
    static void setStorageLimit(size_t bytes);
    // How often the watchdog of hosts started from now on looks at a running script; zero
    // restores the players' own. Tests make it long, so that only the looks they mean happen.
    static void setWatchdogTick(std::chrono::milliseconds tick);
    // Starts what the engine holds for the whole process (its own library state, time zone
    // and Unicode data, the helper thread pool), once. It belongs to no thread, so the
    // player runs it on a worker while its window opens; later calls, the first host's start
    // among them, wait for the first and answer whether it succeeded.
    static bool startEngine();

    // False when the engine could not start: then every call fails.
    bool isAvailable() const { return m_available; }
    // Whether a start-up script the game has ("scripts/init.js", "scripts/Event.js") could not
    // be read or evaluated: what the scripts define may then be only part of the game's.
    bool startupScriptsFailed() const { return m_startupScriptsFailed; }
    JSContext* getContext() const { return m_context; }
    JSObject* getGlobal() const;
    // The kept constructor of a kind; null when the start-up scripts did not define it.
    JSObject* getConstructor(ZQJsConstructorKind kind) const;

    // Evaluates a text in the global object, from line 1 of the file named (none when null):
    // the name tells the places of its errors apart from those of other code.
    bool evaluateScript(const std::string& text, const char* fileName = nullptr);
    // The script component that a run of the model's wrapped script makes, or null
    // (compile or run failed, or the run made no component). The caller owns it.
    ZQComponentScript* createComponentScript(const std::shared_ptr<ZQModelComponentScript>& model);
    // Calls the function property `name` of the object, when it has one: false with no
    // word (quiet) or with a "method not found" line (loud) when it has none, false when
    // the call fails (the error is logged).
    bool callMethodWithResult(JS::HandleObject object, const char* name, const JS::HandleValueArray& args,
                              JS::MutableHandleValue result, bool quiet);
    bool callMethod(JS::HandleObject object, const char* name, const JS::HandleValueArray& args, bool quiet);
    // The same for one of the functions the player calls on a component's script, whose
    // script object is `object`.
    bool callComponentFunction(ZQComponentScript& component, JS::HandleObject object, ZQScriptFunction function,
                               const JS::HandleValueArray& args, JS::MutableHandleValue result, bool quiet);
    // Calls one of the settings functions that the store calls on the global object
    // (SettingsToJSON, JSONToSettings), loudly, as callMethodWithResult does. Called by the
    // player itself (no script running), it runs under the settings budget and is never
    // stopped because the player is closing: the end's save needs the text it builds. Called
    // from inside a script's call (System.save()), it is part of that call, under its budget
    // and close rule.
    bool callSettingsFunction(const char* name, const JS::HandleValueArray& args, JS::MutableHandleValue result);
    // Whether the call running now has been stopped (its time is up, the player is closing,
    // the scripts hold too much): a native that called back into script (a save) fails then,
    // so that nothing of the stopped call runs on.
    bool runningCallStopped() const { return m_entryDepth > 0 && m_stop != StopReason::kNone; }
    // Whether the last call from the host ran out of the scripts' memory (the heap, or their
    // storage bound), or was refused because they held more storage than they may.
    bool lastCallRanOutOfMemory() const { return m_callRanOutOfMemory; }
    // Calls a function value that a script handed over (a callback), `this` being
    // `thisObject`; false when the call fails (the error is logged).
    bool callFunctionValue(JS::HandleObject thisObject, JS::HandleValue function, const JS::HandleValueArray& args,
                           JS::MutableHandleValue result);

    // Takes the pending exception, if any, and logs it with what caused it: the compiled
    // script's model from the file name, else the component being called.
    void reportPendingException();
    // After a call into script failed: reports its exception or, when it was stopped without
    // one, why it was stopped (once per stop).
    void reportFailure();
    // The engine's hooks: whether the running call may go on (from the watchdog's
    // interrupt), and where the heap ran out.
    bool mayGoOn();
    void rememberOutOfMemoryPlace();
    // Whether `new ComponentScript()` may make a component now (once per component the
    // host builds); the caller takes the one chance.
    bool takeComponentCreation();
    // The component made by the constructor during a run of a component script.
    void componentCreated(ZQComponentScript* component) { m_createdComponent = component; }
    // A script component is going. When its code is running (its script removed it), the
    // host keeps its model until the outermost call has returned: the errors and the promise
    // jobs of the call still name it.
    void componentGoes(const ZQComponentScript& component);

    // The text a script error is logged with, from the component model that caused it
    // (null when unknown), the line, the message and the file the line is of, when it is not
    // the component's own script (null for that, or when unknown).
    static std::string composeErrorLine(const std::shared_ptr<ZQModel>& componentModel, unsigned line,
                                        const std::string& message, const char* fileName = nullptr);

private:
    // Why a running call was stopped from outside.
    enum class StopReason : uint8_t { kNone, kTooLong, kClosing, kOutOfMemory };
    // The rule an outermost call runs under, and all it calls with it: a game's call has the
    // call budget and is stopped when the player is closing; a settings call has a budget of
    // its own and runs on as the player closes.
    enum class CallKind : uint8_t { kGame, kSettings };
    // One call from the host into script code, for as long as it runs.
    class Entry;
    // The component model whose code a call or a promise job runs, for as long as it runs.
    class Caller;

    ZQScriptController();
    ~ZQScriptController();
    bool start();
    bool installBounds();
    // The bookkeeping of a call into script; enterScript is false when the call is refused
    // (the scripts hold more than they may). The component or model names the caller in
    // the log.
    bool enterScript(const ZQComponentScript* component, const ZQModel* model, CallKind kind);
    // Makes the atoms of the component functions' names, for the engine's whole life.
    void pinFunctionNames();
    // Calls the object's function whose name's key is `key` (`name` for the log): the
    // work of callMethodWithResult, `component` being the object's, or null.
    bool callMethodByKey(ZQComponentScript* component, JS::HandleObject object, JS::HandleId key, const char* name,
                         const JS::HandleValueArray& args, JS::MutableHandleValue result, bool quiet,
                         CallKind kind = CallKind::kGame);
    void leaveScript();
    // Runs the promise jobs queued so far, then reports the rejections left unhandled.
    void settlePromises();
    void reportRejection(JS::HandleObject promise);
    // Whether the scripts hold no more storage than they may, collecting garbage first when
    // asked or when they seem to; sets what they may still take at once.
    bool storageWithinBound(bool collectFirst);
    // Looks at the storage when a look is due (once per watchdog tick, and as soon as the
    // scripts have taken half of what they might take at the last look): false when no look
    // was due, else true with `within` set.
    bool lookAtStorageWhenDue(bool* within);
    // The script and line running now, kept for the log line of a stop.
    void rememberPlace();
    // The log line of an error at the file name (a compiled component's, a start-up script's,
    // or none) and line.
    void logAt(const char* fileName, unsigned line, const std::string& message);
    // Every script error line goes through here, held to the bound of error lines; the file
    // (if any) and the line tell its place apart.
    void writeErrorLine(const std::shared_ptr<ZQModel>& componentModel, unsigned line, const std::string& message,
                        const char* fileName = nullptr);
    void defineGlobalFunctions();
    void evaluateStartupScript(const char* fileName);
    void buildConstructors();
    std::shared_ptr<ZQModel> modelBehindError(const char* fileName) const;
    void logReport(const JSErrorReport* report, const std::string& message);

    JSContext* m_context = nullptr;
    bool m_available = false;
    bool m_startupScriptsFailed = false;
    bool m_realmEntered = false;
    ZQJsRoot<JSObject*>* m_global = nullptr;
    std::unordered_map<uint32_t, ZQJsRoot<JSScript*>*> m_compiledScripts;
    std::unordered_map<uint8_t, ZQJsRoot<JSObject*>*> m_constructors;
    // The names of the component functions as pinned atoms: the engine keeps them, unrooted,
    // as long as it lives. A name that could not be made at the start (null) is made again
    // at each call.
    std::array<JSString*, kZQScriptFunctionCount> m_functionNames{};
    // The component models whose code is being run, innermost last (null for a call on the
    // global object, or a promise job whose queuer is unknown): errors without a file name,
    // and the promise jobs queued, belong to the innermost. Not owned: this is on the path of
    // every call, and taking a share of each model twice a call costs as much as a small
    // script function. Whoever makes the call holds the model meanwhile.
    std::vector<const ZQModel*> m_callers;
    // The models of components that went while their code was running, until the outermost
    // call has returned.
    std::vector<std::shared_ptr<ZQModel>> m_modelsOfGoneCallers;
    bool m_componentCreationOpen = false;
    ZQComponentScript* m_createdComponent = nullptr;

    std::unique_ptr<ZQJsJobQueue> m_jobs;
    std::unique_ptr<ZQScriptWatchdog> m_watchdog;
    std::unique_ptr<ZQScriptMemoryBound> m_memory;
    int m_entryDepth = 0;
    bool m_drainingJobs = false;
    ZQScriptCallClock::time_point m_entryStart;
    // Whether the outermost call running now is a settings call of the player's own.
    bool m_settingsRule = false;
    StopReason m_stop = StopReason::kNone;
    bool m_stopReported = false;
    // Set while the scripts hold more storage than they may.
    bool m_overStorage = false;
    // The line that queued the promise job running now; 0 outside jobs or when unknown.
    unsigned m_runningJobLine = 0;
    // Where a stop or the last "out of memory" happened: the script's file name and line.
    std::string m_placeFile;
    unsigned m_placeLine = 0;
    bool m_outOfMemoryPlace = false;
    // Set when the heap ran out during the running call.
    bool m_heapRanOut = false;
    // Set when the last call from the host ran out of memory (see lastCallRanOutOfMemory).
    bool m_callRanOutOfMemory = false;
    ZQScriptErrorLines m_errorLines;
};
