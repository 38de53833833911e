#include "script/ZQScriptController.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include <js/CompilationAndEvaluation.h>
#include <js/ContextOptions.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/GCAPI.h>
#include <js/Id.h>
#include <js/Initialization.h>
#include <js/Interrupt.h>
#include <js/MemoryCallbacks.h>
#include <js/Modules.h>
#include <js/Promise.h>
#include <js/SourceText.h>
#include <js/Warnings.h>

#include "common/ZQControlCharacters.h"
#include "common/ZQLog.h"
#include "engine/platform/FileUtils.h"
#include "game2d/ZQPScriptHolder.h"
#include "model/ZQModelController.h"
#include "scene3d/ZQJsRoot.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelScene.h"
#include "script/ZQComponentScript.h"
#include "script/ZQJsEngine.h"
#include "script/ZQJsGlobalFunctions.h"
#include "script/ZQJsHelperThreads.h"
#include "script/ZQJsJobQueue.h"
#include "script/ZQJsNative.h"
#include "script/ZQJsSelfHostedImage.h"
#include "script/ZQScriptAllocationGate.h"
#include "script/ZQScriptHooks.h"
#include "script/ZQScriptLimits.h"
#include "script/ZQScriptMemoryBound.h"
#include "script/ZQScriptThrownText.h"
#include "script/ZQScriptWatchdog.h"
#include "script/ZQScriptWrapper.h"

namespace {

// The engine's heap is capped as the games were made for; its nursery may take as much.
constexpr uint32_t kNurseryBytes = 16 * 1024 * 1024;
// Garbage in the storage beside the heap is collected once it passes this many megabytes,
// well before the scripts' bound, so that only what they hold counts against it.
constexpr uint32_t kStorageCollectionMegabytes = 16;
// A call running when the player is asked to close is stopped once it has run this long:
// shorter ones end by themselves before the main loop looks at the request.
constexpr std::chrono::milliseconds kCloseGrace{100};
uint32_t s_heapBytes = kZQScriptHeapBytes;
std::chrono::milliseconds s_callBudget = kZQScriptCallBudget;
std::chrono::milliseconds s_settingsCallBudget = kZQScriptSettingsCallBudget;
size_t s_storageBytes = kZQScriptStorageBytes;
std::chrono::milliseconds s_watchdogTick = kZQScriptWatchdogTick;

const char* const kTooLongText = "script ran too long";
const char* const kClosingText = "script stopped: the player is closing";
const char* const kOutOfMemoryText = "out of memory";
const char* const kImportRefusedText = "import() is refused: scripts reach no file";

const JSClass kGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

struct ConstructorName {
    ZQJsConstructorKind kind;
    const char* global;
    const char* notFound;
    const char* notConstructor;
};
const ConstructorName kConstructors[] = {
    {ZQJsConstructorKind::kVec3, "JSVec3", "Vec3 constructor not found", "Vec3 is not a constructor"},
    {ZQJsConstructorKind::kVec2, "JSVec2", "Vec2 constructor not found", "Vec2 is not a constructor"},
    {ZQJsConstructorKind::kAABB, "JSAABB", "AABB constructor not found", "AABB is not a constructor"},
    {ZQJsConstructorKind::kOBB, "JSOBB", "OBB constructor not found", "OBB is not a constructor"},
    {ZQJsConstructorKind::kRay, "JSRay", "Ray constructor not found", "Ray is not a constructor"},
};

ZQScriptController* s_instance = nullptr;
bool s_engineInitialised = false;
bool s_endsWithProcess = false;

void onOutOfMemory(JSContext*, void*);

bool onInterrupt(JSContext*);

// Scripts load no modules: an import() gives a promise rejected with this error.
bool refuseDynamicImport(JSContext* cx, JS::HandleValue, JS::HandleObject, JS::HandleObject) {
    JS_ReportErrorASCII(cx, "%s", kImportRefusedText);
    return false;
}

// At the end of the process: the host goes, then the engine itself, before the engine's
// own statics are torn down (which would fail with an engine still running). Registered
// when the engine starts and again when the first host is built, so that it runs before
// whatever that host's life set up; the later run finds nothing left to end.
void endWithProcess() {
    ZQScriptController::destroyInstance();
    if (s_engineInitialised) JS_ShutDown();
    s_engineInitialised = false;
}

// Source bytes become one character each, as games were written for.
std::u16string inflateLatin1(const std::string& bytes) {
    std::u16string text(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) text[i] = static_cast<unsigned char>(bytes[i]);
    return text;
}

// Compiled component scripts are named after their model's id in decimal; every other file
// (a start-up script) has a name that starts otherwise.
bool namesCompiledComponent(const char* fileName) {
    return fileName && std::isdigit(static_cast<unsigned char>(fileName[0]));
}

// The key of a name made from its text; false when it cannot be made.
bool keyOfName(JSContext* cx, const char* name, JS::MutableHandleId key) {
    JS::RootedString atom(cx, JS_AtomizeString(cx, name));
    return atom && JS_StringToId(cx, atom, key);
}

}  // namespace

// One call from the host into script code, for as long as it runs.
class ZQScriptController::Entry {
public:
    // `component` (or else `model`) names the caller in a refusal's line; either may be null.
    Entry(ZQScriptController& host, const ZQComponentScript* component, const ZQModel* model = nullptr,
          CallKind kind = CallKind::kGame)
        : m_host(host), m_entered(host.enterScript(component, model, kind)) {}
    ~Entry() {
        if (m_entered) m_host.leaveScript();
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    // False when the call is refused.
    bool entered() const { return m_entered; }

private:
    ZQScriptController& m_host;
    const bool m_entered;
};

class ZQScriptController::Caller {
public:
    // The promise jobs queued meanwhile belong to it too: the job queue reads the innermost.
    // `model` outlives the call: its caller holds it.
    Caller(ZQScriptController& host, const ZQModel* model) : m_host(host) { m_host.m_callers.push_back(model); }
    ~Caller() { m_host.m_callers.pop_back(); }
    Caller(const Caller&) = delete;
    Caller& operator=(const Caller&) = delete;

private:
    ZQScriptController& m_host;
};

namespace {

void onOutOfMemory(JSContext*, void*) {
    zqLog("JS Log Error: Out of Memory");
    if (ZQScriptController* host = ZQScriptController::current()) host->rememberOutOfMemoryPlace();
}

bool onInterrupt(JSContext*) {
    ZQScriptController* host = ZQScriptController::current();
    return !host || host->mayGoOn();
}

}  // namespace

ZQScriptController* ZQScriptController::getInstance() {
    if (!s_instance) {
        s_instance = new ZQScriptController();
        // The engine must end before the process tears down its own statics.
        if (!s_endsWithProcess) {
            s_endsWithProcess = true;
            std::atexit(endWithProcess);
        }
        s_instance->start();
        // Buttons, images and texts built before any script ran take their objects now.
        ZQPScriptHolder::createMissingScriptObjects();
    }
    return s_instance;
}

void ZQScriptController::setHeapLimit(uint32_t bytes) { s_heapBytes = bytes ? bytes : kZQScriptHeapBytes; }

void ZQScriptController::setCallBudget(std::chrono::milliseconds budget) {
    s_callBudget = budget.count() > 0 ? budget : kZQScriptCallBudget;
}

void ZQScriptController::setSettingsCallBudget(std::chrono::milliseconds budget) {
    s_settingsCallBudget = budget.count() > 0 ? budget : kZQScriptSettingsCallBudget;
}

void ZQScriptController::setStorageLimit(size_t bytes) { s_storageBytes = bytes ? bytes : kZQScriptStorageBytes; }

void ZQScriptController::setWatchdogTick(std::chrono::milliseconds tick) {
    s_watchdogTick = tick.count() > 0 ? tick : kZQScriptWatchdogTick;
}

bool ZQScriptController::hasInstance() { return s_instance != nullptr; }

ZQScriptController* ZQScriptController::current() { return s_instance; }

void ZQScriptController::finishErrorLines() {
    if (s_instance) s_instance->m_errorLines.finish();
}

void ZQScriptController::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

ZQScriptController::ZQScriptController() = default;

ZQScriptController::~ZQScriptController() {
    m_errorLines.finish();
    if (!m_context) return;
    // The watchdog asks the context for interrupts: it ends first.
    m_watchdog.reset();
    // Script objects held by runtime objects that outlive the engine become empty.
    ZQJsRootBase::dropAll();
    m_memory.reset();
    if (m_jobs) JS::SetJobQueue(m_context, nullptr);
    m_jobs.reset();
    zqJsForgetPrototypes();
    for (auto& entry : m_compiledScripts) delete entry.second;
    for (auto& entry : m_constructors) delete entry.second;
    delete m_global;
    if (m_realmEntered) JS::LeaveRealm(m_context, nullptr);
    JS_DestroyContext(m_context);
}

bool ZQScriptController::startEngine() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!JS_Init()) return;
        s_engineInitialised = true;
        zqJsUseHelperThreadPool();
        std::atexit(endWithProcess);
    });
    return s_engineInitialised;
}

bool ZQScriptController::start() {
    if (!startEngine()) {
        zqLog("Error: creating JavaScript runtime");
        return false;
    }
    // The runtime and the context are one object now.
    m_context = JS_NewContext(s_heapBytes);
    if (!m_context) {
        zqLog("Error: creating JavaScript runtime");
        return false;
    }
    JS_SetGCParameter(m_context, JSGC_MAX_NURSERY_BYTES, kNurseryBytes);
    JS_SetGCParameter(m_context, JSGC_MALLOC_THRESHOLD_BASE, kStorageCollectionMegabytes);
    JS::SetOutOfMemoryCallback(m_context, onOutOfMemory, nullptr);
    JS::SetWarningReporter(m_context, [](JSContext*, JSErrorReport* report) {
        // A stopped call has its own line: the engine's warning about it is not repeated.
        ZQScriptController* host = current();
        if (host && host->m_stop == StopReason::kNone) host->logReport(report, report->message().c_str());
    });
    // From the image built with the player, which spares compiling the engine's own library
    // code at every start.
    if (!zqJsInitSelfHostedCode(m_context, zqJsBuiltInSelfHostedImage(), zqJsBuiltInSelfHostedImageSize())) {
        zqLog("Error creatign JavaScript context");
        return false;
    }
    JS_SetGlobalJitCompilerOption(m_context, JSJITCOMPILER_ION_ENABLE, 1);
    JS_SetGlobalJitCompilerOption(m_context, JSJITCOMPILER_BASELINE_ENABLE, 1);
    // WebAssembly, which games made for this player never had, keeps its memories in
    // mappings of its own that no bound on the scripts' storage would see.
    JS::ContextOptionsRef(m_context).setWasm(false);

    JS::RealmOptions options;
    JS::RootedObject global(m_context,
                            JS_NewGlobalObject(m_context, &kGlobalClass, nullptr, JS::FireOnNewGlobalHook, options));
    if (!global) {
        zqLog("Error creating Global Object");
        return false;
    }
    // One realm for every script of the game: entered once, for the engine's whole life.
    JS::EnterRealm(m_context, global);
    m_realmEntered = true;
    // The standard classes (Array, Promise, Intl and the rest) are made as a script first
    // names one, by the global's class: a game's scripts use few of them, and making them
    // all at once would touch much of the engine's code and heap for nothing.
    m_global = new (std::nothrow) ZQJsRoot<JSObject*>(m_context, global);
    if (!m_global) {
        zqLog("Error creating Global Object");
        return false;
    }
    if (!installBounds()) {
        zqLog("Error: creating JavaScript runtime");
        return false;
    }
    pinFunctionNames();
    m_available = true;

    defineGlobalFunctions();
    if (!zqJsRegisterClasses(m_context, global)) reportPendingException();
    for (const char* fileName : kStartupScripts) evaluateStartupScript(fileName);
    buildConstructors();
    return true;
}

bool ZQScriptController::installBounds() {
    m_jobs.reset(new (std::nothrow) ZQJsJobQueue(m_context, m_callers));
    if (!m_jobs) return false;
    JS::SetJobQueue(m_context, m_jobs.get());
    JS::SetPromiseRejectionTrackerCallback(
        m_context,
        [](JSContext*, bool, JS::HandleObject promise, JS::PromiseRejectionHandlingState state, void* queue) {
            static_cast<ZQJsJobQueue*>(queue)->trackRejection(promise, state);
        },
        m_jobs.get());
    JS::SetModuleDynamicImportHook(JS_GetRuntime(m_context), refuseDynamicImport);
    m_memory = ZQScriptMemoryBound::create(m_context);
    if (!m_memory || !JS_AddInterruptCallback(m_context, onInterrupt)) return false;
    // Where the gate cannot stand, the watchdog's checks alone bound the storage.
    ZQScriptAllocationGate::install();
    ZQScriptAllocationGate::setAllowance(s_storageBytes);
    m_watchdog.reset(new (std::nothrow) ZQScriptWatchdog(m_context, s_watchdogTick));
    return m_watchdog != nullptr;
}

void ZQScriptController::defineGlobalFunctions() {
    JS::RootedObject global(m_context, getGlobal());
    for (const ZQJsGlobalFunction& function : zqJsGlobalFunctions()) {
        if (!JS_DefineFunction(m_context, global, function.name, function.native, function.declaredArguments, 0)) {
            JS_ClearPendingException(m_context);
            zqLog("Function Define Error");
        }
    }
}

void ZQScriptController::evaluateStartupScript(const char* fileName) {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    // A start-up script that the game lacks leaves nothing to evaluate. One that is there but
    // cannot be read (a folder, a pipe, a device or a link loop in its place) fails as a script
    // that does not evaluate, after the reader's line that gives the cause; so does one larger
    // than the scripts' memory can take, refused by its size before it is read.
    std::vector<uint8_t> bytes;
    const cocos2d::FileReadStatus status = files->readFile(fileName, bytes, kZQScriptStartupScriptBytes);
    if (status == cocos2d::FileReadStatus::kMissing) return;
    if (status == cocos2d::FileReadStatus::kTooLarge)
        zqLog("[ZQScriptController] a start-up script larger than %zu bytes is more than the scripts' memory can take",
              kZQScriptStartupScriptBytes);
    if (status != cocos2d::FileReadStatus::kRead || !evaluateScript(std::string(bytes.begin(), bytes.end()), fileName)) {
        m_startupScriptsFailed = true;
        zqLog("[ZQScriptController] file evaluation error: %s", files->resolvePath(fileName).c_str());
    }
}

void ZQScriptController::buildConstructors() {
    zqLog("[ZQScriptController::buildConstructors]");
    JS::RootedObject global(m_context, getGlobal());
    JS::RootedValue value(m_context);
    // Outside any script, a failure is the host's own report: one line, and the kinds
    // after it are not kept.
    for (const ConstructorName& constructor : kConstructors) {
        if (!JS_GetProperty(m_context, global, constructor.global, &value)) {
            JS_ClearPendingException(m_context);
            writeErrorLine(nullptr, 0, constructor.notFound);
            return;
        }
        if (!value.isObject()) {
            writeErrorLine(nullptr, 0, constructor.notConstructor);
            return;
        }
        auto* root = new (std::nothrow) ZQJsRoot<JSObject*>(m_context, &value.toObject());
        if (root) m_constructors[static_cast<uint8_t>(constructor.kind)] = root;
    }
}

JSObject* ZQScriptController::getGlobal() const { return m_global ? m_global->get() : nullptr; }

JSObject* ZQScriptController::getConstructor(ZQJsConstructorKind kind) const {
    auto found = m_constructors.find(static_cast<uint8_t>(kind));
    return found == m_constructors.end() ? nullptr : found->second->get();
}

bool ZQScriptController::evaluateScript(const std::string& text, const char* fileName) {
    if (!m_available) return false;
    reportPendingException();
    const std::u16string characters = inflateLatin1(text);
    JS::SourceText<char16_t> source;
    if (!source.init(m_context, characters.data(), characters.size(), JS::SourceOwnership::Borrowed)) {
        reportPendingException();
        return false;
    }
    JS::CompileOptions options(m_context);
    if (fileName) options.setFileAndLine(fileName, 1);
    else options.setLine(1);
    JS::RootedValue result(m_context);
    Entry entry(*this, nullptr);
    if (!entry.entered()) return false;
    if (JS::Evaluate(m_context, options, source, &result)) return true;
    reportFailure();
    return false;
}

ZQComponentScript* ZQScriptController::createComponentScript(const std::shared_ptr<ZQModelComponentScript>& model) {
    if (!m_available || !model) return nullptr;
    reportPendingException();
    const uint32_t key = static_cast<uint32_t>(model->id());
    auto cached = m_compiledScripts.find(key);
    if (cached == m_compiledScripts.end()) {
        const std::u16string characters = inflateLatin1(zqWrapComponentScript(model->script()));
        JS::SourceText<char16_t> source;
        const std::string fileName = std::to_string(key);
        JS::CompileOptions options(m_context);
        options.setFileAndLine(fileName.c_str(), 1);
        auto* root = new (std::nothrow) ZQJsRoot<JSScript*>(m_context, nullptr);
        if (!root) return nullptr;
        JSScript* script = nullptr;
        if (source.init(m_context, characters.data(), characters.size(), JS::SourceOwnership::Borrowed))
            script = JS::Compile(m_context, options, source);
        if (!script) {
            reportPendingException();
            zqLog("[JSAPI] ComponentScript compiling error");
            delete root;
            return nullptr;
        }
        root->set(script);
        cached = m_compiledScripts.emplace(key, root).first;
    }

    // Each run calls the wrapper's root() afresh: a new script object, a new component and
    // new closures, sharing nothing with other components of the model but the code.
    JS::RootedScript script(m_context, cached->second->get());
    JS::RootedValue result(m_context);
    bool ran = false;
    ZQComponentScript* made = nullptr;
    {
        Entry entry(*this, nullptr, model.get());
        if (entry.entered()) {
            Caller caller(*this, model.get());
            m_componentCreationOpen = true;
            m_createdComponent = nullptr;
            ran = JS_ExecuteScript(m_context, script, &result);
            m_componentCreationOpen = false;
            made = m_createdComponent;
            m_createdComponent = nullptr;
            if (!ran) reportFailure();
        }
    }
    if (!ran) zqLog("[JSAPI] ComponentScript execution error");
    ZQComponentScript* returned = nullptr;
    if (ran && result.isObject() && zqJsIsInstance(&result.toObject(), ZQJsClassId::kComponentScript))
        returned = static_cast<ZQComponentScript*>(
            zqJsPrivate<ZQComponent>(&result.toObject(), ZQJsPrivateKind::kComponent));
    // Only the component this run made is handed out; one the run made but did not
    // return (it failed, or returned another object) has no owner and goes now.
    if (made && returned != made) delete made;
    return returned == made ? made : nullptr;
}

void ZQScriptController::componentGoes(const ZQComponentScript& component) {
    const std::shared_ptr<ZQModel>& model = component.getModel();
    if (m_entryDepth == 0 || !model || std::find(m_callers.begin(), m_callers.end(), model.get()) == m_callers.end())
        return;
    try {
        m_modelsOfGoneCallers.push_back(model);
    } catch (const std::bad_alloc&) {
        // Without room to keep the model, what its running calls still report is nobody's.
        std::replace(m_callers.begin(), m_callers.end(), static_cast<const ZQModel*>(model.get()),
                     static_cast<const ZQModel*>(nullptr));
    }
}

bool ZQScriptController::takeComponentCreation() {
    const bool open = m_componentCreationOpen;
    m_componentCreationOpen = false;
    return open;
}

bool ZQScriptController::callMethodWithResult(JS::HandleObject object, const char* name,
                                              const JS::HandleValueArray& args, JS::MutableHandleValue result,
                                              bool quiet) {
    if (!m_available || !object) return false;
    ZQComponent* component =
        zqJsIsInstance(object, ZQJsClassId::kComponentScript)
            ? zqJsPrivate<ZQComponent>(object, ZQJsPrivateKind::kComponent)
            : nullptr;
    return callMethodByKey(static_cast<ZQComponentScript*>(component), object, JS::VoidHandlePropertyKey, name, args,
                           result, quiet);
}

bool ZQScriptController::callSettingsFunction(const char* name, const JS::HandleValueArray& args,
                                              JS::MutableHandleValue result) {
    if (!m_available) return false;
    JS::RootedObject global(m_context, getGlobal());
    return callMethodByKey(nullptr, global, JS::VoidHandlePropertyKey, name, args, result, false, CallKind::kSettings);
}

bool ZQScriptController::callComponentFunction(ZQComponentScript& component, JS::HandleObject object,
                                               ZQScriptFunction function, const JS::HandleValueArray& args,
                                               JS::MutableHandleValue result, bool quiet) {
    if (!m_available || !object) return false;
    JSString* pinned = m_functionNames[static_cast<size_t>(function)];
    JS::RootedId key(m_context, pinned ? JS::PropertyKey::fromPinnedString(pinned) : JS::PropertyKey::Void());
    return callMethodByKey(&component, object, key, zqScriptFunctionName(function), args, result, quiet);
}

void ZQScriptController::pinFunctionNames() {
    for (size_t i = 0; i < m_functionNames.size(); ++i) {
        m_functionNames[i] = JS_AtomizeAndPinString(m_context, zqScriptFunctionName(static_cast<ZQScriptFunction>(i)));
        if (!m_functionNames[i]) JS_ClearPendingException(m_context);
    }
}

bool ZQScriptController::callMethodByKey(ZQComponentScript* component, JS::HandleObject object, JS::HandleId key,
                                         const char* name, const JS::HandleValueArray& args,
                                         JS::MutableHandleValue result, bool quiet, CallKind kind) {
    // Each entry starts clean: a failure left while its arguments were made (out of
    // memory) is reported here, not taken for the call's own.
    reportPendingException();
    JS::RootedId id(m_context, key);
    bool found = false;
    // A name that cannot be made, or a failed query, counts as absent.
    if ((id.isVoid() && !keyOfName(m_context, name, &id)) || !JS_HasPropertyById(m_context, object, id, &found)) {
        JS_ClearPendingException(m_context);
        found = false;
    }
    if (!found) {
        if (!quiet) zqLog("W: [JSAPI]: method \"%s\" not found", name);
        return false;
    }
    // A call on an object of no component's (the global object's settings functions) made
    // inside a running call is part of it: what stops it there, or what it throws, is the
    // running call's component's, as the line of a stop outside it would be.
    const ZQModel* outer = m_callers.empty() ? nullptr : m_callers.back();
    Entry entry(*this, component, nullptr, kind);
    if (!entry.entered()) return false;
    // The component holds its model for the call, unless it goes meanwhile (componentGoes).
    Caller caller(*this, component ? component->getModel().get() : outer);
    // As a call by name: the property is read once, then called with the object as `this`.
    JS::RootedValue function(m_context);
    const bool called = JS_GetPropertyById(m_context, object, id, &function) &&
                        JS_CallFunctionValue(m_context, object, function, args, result);
    if (!called) reportFailure();
    return called;
}

bool ZQScriptController::callFunctionValue(JS::HandleObject thisObject, JS::HandleValue function,
                                           const JS::HandleValueArray& args, JS::MutableHandleValue result) {
    if (!m_available) return false;
    reportPendingException();
    Entry entry(*this, nullptr);
    if (!entry.entered()) return false;
    const bool called = JS_CallFunctionValue(m_context, thisObject, function, args, result);
    if (!called) reportFailure();
    return called;
}

bool ZQScriptController::enterScript(const ZQComponentScript* component, const ZQModel* model, CallKind kind) {
    if (m_entryDepth == 0) {
        // Afresh for each call from the host: the promise jobs after a call count as the call's.
        if (!m_drainingJobs) m_callRanOutOfMemory = false;
        // Between calls the storage is looked at when a look is due; while the scripts hold
        // more than they may, no call goes in.
        bool within = true;
        if (lookAtStorageWhenDue(&within)) {
            const bool wasOver = m_overStorage;
            m_overStorage = !within;
            if (m_overStorage && !wasOver) {
                std::shared_ptr<ZQModel> caller = component ? component->getModel() : nullptr;
                if (!caller && model) caller = model->sharedFromThis();
                writeErrorLine(caller, 0, kOutOfMemoryText);
            }
        }
        if (m_overStorage) {
            m_callRanOutOfMemory = true;
            return false;
        }
        m_entryStart = ZQScriptCallClock::now();
        // The rule of the outermost call holds for everything it calls: a settings call made
        // inside a game's call (System.save() in a loop) is part of that call, its clock and
        // its close rule, or a script could run on for ever by saving.
        m_settingsRule = kind == CallKind::kSettings;
        m_stop = StopReason::kNone;
        m_stopReported = false;
        m_outOfMemoryPlace = false;
        m_watchdog->setRunning(true);
        ZQScriptAllocationGate::open(m_context);
    }
    ++m_entryDepth;
    return true;
}

void ZQScriptController::leaveScript() {
    if (--m_entryDepth > 0) {
        // A call made inside another and stopped stops the outer one as soon as the engine
        // looks, not at the watchdog's next tick: a script that saves in a loop spends
        // nearly all its time in its saves.
        if (m_stop != StopReason::kNone) JS_RequestInterruptCallback(m_context);
        return;
    }
    m_modelsOfGoneCallers.clear();
    ZQScriptAllocationGate::close();
    m_watchdog->setRunning(false);
    if (!m_drainingJobs) settlePromises();
    m_errorLines.writeCountWhenDue();
    // The engine tries one last collection when its heap runs out, then none for a while:
    // what the failed call left behind is collected now, so the next call finds the room.
    if (m_heapRanOut && m_entryDepth == 0) {
        m_heapRanOut = false;
        JS_GC(m_context);
    }
    // A call stopped for the storage it took often held it only in its own variables: looked
    // at again now, collected first, so that the next call is not refused for what is garbage
    // already while the next look waits for the watchdog's tick (on a busy machine, frames).
    if (m_overStorage) m_overStorage = !storageWithinBound(true);
}

void ZQScriptController::settlePromises() {
    if (m_jobs->empty() && !m_jobs->hasUnhandledRejections()) return;
    m_drainingJobs = true;
    {
        // The jobs and the reports of what they leave unhandled run as one call.
        Entry entry(*this, nullptr);
        JS::RootedObject job(m_context);
        JS::RootedValue ignored(m_context);
        std::shared_ptr<ZQModel> owner;
        while (entry.entered() && (job = m_jobs->takeJob(&owner, &m_runningJobLine))) {
            Caller caller(*this, owner.get());
            const bool ran =
                JS::Call(m_context, JS::UndefinedHandleValue, job, JS::HandleValueArray::empty(), &ignored);
            m_runningJobLine = 0;
            if (ran) continue;
            reportFailure();
            // A stopped drain leaves the rest of its jobs undone.
            if (m_stop != StopReason::kNone) break;
        }
        m_jobs->clear();
        JS::RootedObject promise(m_context);
        while ((promise = m_jobs->takeUnhandledRejection())) {
            if (entry.entered() && m_stop == StopReason::kNone) reportRejection(promise);
        }
    }
    m_drainingJobs = false;
}

void ZQScriptController::reportRejection(JS::HandleObject promise) {
    JS::RootedValue reason(m_context, JS::GetPromiseResult(promise));
    JS::RootedObject site(m_context, JS::GetPromiseResolutionSite(promise));
    JS::ExceptionStack exception(m_context, reason, site);
    JS::ErrorReportBuilder builder(m_context);
    if (!builder.init(m_context, exception, JS::ErrorReportBuilder::WithSideEffects)) {
        JS_ClearPendingException(m_context);
        return;
    }
    const std::string message = zqScriptThrownText(m_context, reason, builder.toStringResult().c_str());
    logReport(builder.report(), "unhandled promise rejection: " + message);
}

bool ZQScriptController::mayGoOn() {
    if (m_entryDepth == 0) return true;
    // A stopped call stops the calls around it too.
    if (m_stop != StopReason::kNone) return false;
    // A settings call of the player's own runs on as the player closes, within its own budget:
    // the end's save needs its text, and one that never returns is still stopped.
    const bool settingsCall = m_settingsRule;
    const auto running = ZQScriptCallClock::now() - m_entryStart;
    const auto& closeRequested = ZQScriptHooks::get().closeRequested;
    StopReason reason = StopReason::kNone;
    bool within = true;
    if (running >= (settingsCall ? s_settingsCallBudget : s_callBudget)) {
        reason = StopReason::kTooLong;
    } else if (!settingsCall && running >= kCloseGrace && closeRequested && closeRequested()) {
        reason = StopReason::kClosing;
    } else if (lookAtStorageWhenDue(&within) && !within) {
        reason = StopReason::kOutOfMemory;
        m_overStorage = true;
        m_callRanOutOfMemory = true;
    }
    if (reason == StopReason::kNone) return true;
    m_stop = reason;
    rememberPlace();
    return false;
}

bool ZQScriptController::lookAtStorageWhenDue(bool* within) {
    // Large blocks taken since the last look may be garbage already: that look collects it.
    const bool pressed = ZQScriptAllocationGate::underPressure();
    if (!pressed && !m_watchdog->takeTick()) return false;
    *within = storageWithinBound(pressed);
    return true;
}

bool ZQScriptController::storageWithinBound(bool collectFirst) {
    ZQScriptAllocationGate::Pause pause;
    bool collected = false;
    const size_t held = m_memory->heldBytes(s_storageBytes, collectFirst, &collected);
    // What the scripts may still take in large blocks, from a count that misses nothing
    // (the charges since an earlier count stand until then).
    if (collected) ZQScriptAllocationGate::setAllowance(held < s_storageBytes ? s_storageBytes - held : 0);
    return held <= s_storageBytes;
}

void ZQScriptController::rememberPlace() {
    JS::AutoFilename file;
    unsigned line = 0;
    const bool found = JS::DescribeScriptedCaller(m_context, &file, &line);
    m_placeFile = found && file.get() ? file.get() : "";
    // A job stopped outside any script of the game (between the steps of a loop of awaits,
    // in the engine's own code that resumes it) is where it was queued: the loop's await.
    m_placeLine = found ? line : m_runningJobLine;
}

void ZQScriptController::rememberOutOfMemoryPlace() {
    rememberPlace();
    m_outOfMemoryPlace = true;
    m_heapRanOut = true;
    m_callRanOutOfMemory = true;
}

void ZQScriptController::reportFailure() {
    if (JS_IsExceptionPending(m_context)) {
        reportPendingException();
        return;
    }
    if (m_stop == StopReason::kNone || m_stopReported) return;
    m_stopReported = true;
    const char* text = m_stop == StopReason::kTooLong ? kTooLongText
                       : m_stop == StopReason::kClosing ? kClosingText
                                                        : kOutOfMemoryText;
    logAt(m_placeFile.c_str(), m_placeLine, text);
}

bool ZQScriptController::callMethod(JS::HandleObject object, const char* name, const JS::HandleValueArray& args,
                                    bool quiet) {
    JS::RootedValue ignored(m_context);
    return callMethodWithResult(object, name, args, &ignored, quiet);
}

void ZQScriptController::reportPendingException() {
    if (!m_context || !JS_IsExceptionPending(m_context)) return;
    JS::ExceptionStack exception(m_context);
    if (!JS::StealPendingExceptionStack(m_context, &exception)) {
        JS_ClearPendingException(m_context);
        return;
    }
    JS::ErrorReportBuilder builder(m_context);
    if (!builder.init(m_context, exception, JS::ErrorReportBuilder::WithSideEffects)) {
        JS_ClearPendingException(m_context);
        return;
    }
    const std::string message = zqScriptThrownText(m_context, exception.exception(), builder.toStringResult().c_str());
    const JSErrorReport* report = builder.report();
    // Running out of the heap leaves a bare "out of memory" with no place: the place was
    // kept when it happened.
    if (m_outOfMemoryPlace && exception.exception().isString() && (!report || !report->filename)) {
        m_outOfMemoryPlace = false;
        logAt(m_placeFile.c_str(), m_placeLine, message);
        return;
    }
    logReport(report, message);
}

void ZQScriptController::logReport(const JSErrorReport* report, const std::string& message) {
    logAt(report ? report->filename : nullptr, report ? report->lineno : 0, message);
}

void ZQScriptController::logAt(const char* fileName, unsigned line, const std::string& message) {
    // A compiled component's script is named after its model's id. Code of other files (the
    // start-up scripts) and code without one run for the component being called, if any.
    std::shared_ptr<ZQModel> model;
    if (namesCompiledComponent(fileName)) {
        model = modelBehindError(fileName);
    } else if (!m_callers.empty() && m_callers.back()) {
        model = m_callers.back()->sharedFromThis();
    }
    writeErrorLine(model, line, message, fileName);
}

void ZQScriptController::writeErrorLine(const std::shared_ptr<ZQModel>& componentModel, unsigned line,
                                        const std::string& message, const char* fileName) {
    ZQScriptErrorPlace place;
    place.hasComponent = componentModel != nullptr;
    place.componentId = componentModel ? componentModel->id() : 0;
    if (fileName) place.file = fileName;
    place.line = line;
    // The message is the script's own text: its control characters are shown, never written.
    // A compiled component's file is named by its model; other files (the start-up scripts)
    // are named in the line, or their line numbers would pass for the component's.
    const bool namedFile = fileName && *fileName && !namesCompiledComponent(fileName);
    m_errorLines.write(place, composeErrorLine(componentModel, line, zqShowControlCharacters(message, ZQTextBytes::kUtf8),
                                               namedFile ? fileName : nullptr));
}

std::shared_ptr<ZQModel> ZQScriptController::modelBehindError(const char* fileName) const {
    // The compiled component scripts are named after their model's id in decimal; a name
    // that does not start with digits reads as 0.
    const unsigned long id = namesCompiledComponent(fileName) ? std::strtoul(fileName, nullptr, 10) : 0;
    std::shared_ptr<ZQModel> model = ZQModelController::getInstance()->getModel(static_cast<int>(id));
    if (!model || model->classId() != ZQModelComponentScript::staticClassId()) return nullptr;
    return model;
}

std::string ZQScriptController::composeErrorLine(const std::shared_ptr<ZQModel>& componentModel, unsigned line,
                                                 const std::string& message, const char* fileName) {
    std::shared_ptr<ZQModel> parent = componentModel ? componentModel->parent() : nullptr;
    const char* owner = nullptr;
    if (parent && parent->isKindOf(ZQModelAsset::staticClassId())) owner = "asset";
    else if (parent && parent->classId() == ZQModelScene::staticClassId()) owner = "scene";
    const std::string place = fileName ? std::string("file: ") + fileName + ", line: " + std::to_string(line) : "";
    if (!owner) return place.empty() ? "E: " + message : "E: [" + place + "] - " + message;
    return std::string("JS Error [") + owner + ": " + parent->name() + ", component: " + componentModel->name() +
           ", " + (place.empty() ? "line: " + std::to_string(line) : place) + "] - " + message;
}
