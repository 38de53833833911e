#include "script/ZQScriptController.h"

#include <cctype>
#include <cstdlib>
#include <new>
#include <string>

#include <js/CompilationAndEvaluation.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/Initialization.h>
#include <js/MemoryCallbacks.h>
#include <js/SourceText.h>
#include <js/Warnings.h>

#include "common/ZQLog.h"
#include "engine/platform/FileUtils.h"
#include "game2d/ZQPScriptHolder.h"
#include "model/ZQModelController.h"
#include "schema/ZQModelAsset.h"
#include "schema/ZQModelComponentScript.h"
#include "schema/ZQModelScene.h"
#include "script/ZQComponentScript.h"
#include "script/ZQJsEngine.h"
#include "script/ZQJsGlobalFunctions.h"
#include "script/ZQJsNative.h"
#include "script/ZQJsRoot.h"
#include "script/ZQScriptWrapper.h"

namespace {

// The engine's heap is capped as the games were made for; its nursery may take as much.
constexpr uint32_t kMaxHeapBytes = 16 * 1024 * 1024;
constexpr uint32_t kNurseryBytes = 16 * 1024 * 1024;
uint32_t s_heapBytes = kMaxHeapBytes;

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

void onOutOfMemory(JSContext*, void*) { zqLog("JS Log Error: Out of Memory"); }

// At the end of the process: the host goes, then the engine itself, before the engine's
// own statics are torn down (which would fail with an engine still running).
void endWithProcess() {
    ZQScriptController::destroyInstance();
    if (s_engineInitialised) JS_ShutDown();
}

// Source bytes become one character each, as games were written for.
std::u16string inflateLatin1(const std::string& bytes) {
    std::u16string text(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) text[i] = static_cast<unsigned char>(bytes[i]);
    return text;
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

void ZQScriptController::setHeapLimit(uint32_t bytes) { s_heapBytes = bytes ? bytes : kMaxHeapBytes; }

bool ZQScriptController::hasInstance() { return s_instance != nullptr; }

ZQScriptController* ZQScriptController::current() { return s_instance; }

void ZQScriptController::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

ZQScriptController::ZQScriptController() = default;

ZQScriptController::~ZQScriptController() {
    if (!m_context) return;
    // Script objects held by runtime objects that outlive the engine become empty.
    ZQJsRootBase::dropAll();
    zqJsForgetPrototypes();
    for (auto& entry : m_compiledScripts) delete entry.second;
    for (auto& entry : m_constructors) delete entry.second;
    delete m_global;
    if (m_realmEntered) JS::LeaveRealm(m_context, nullptr);
    JS_DestroyContext(m_context);
}

bool ZQScriptController::start() {
    if (!s_engineInitialised) {
        if (!JS_Init()) {
            zqLog("Error: creating JavaScript runtime");
            return false;
        }
        s_engineInitialised = true;
    }
    // The runtime and the context are one object now.
    m_context = JS_NewContext(s_heapBytes);
    if (!m_context) {
        zqLog("Error: creating JavaScript runtime");
        return false;
    }
    JS_SetGCParameter(m_context, JSGC_MAX_NURSERY_BYTES, kNurseryBytes);
    JS::SetOutOfMemoryCallback(m_context, onOutOfMemory, nullptr);
    JS::SetWarningReporter(m_context, [](JSContext*, JSErrorReport* report) {
        if (ZQScriptController* host = current()) host->logReport(report, report->message().c_str());
    });
    if (!JS::InitSelfHostedCode(m_context)) {
        zqLog("Error creatign JavaScript context");
        return false;
    }
    JS_SetGlobalJitCompilerOption(m_context, JSJITCOMPILER_ION_ENABLE, 1);
    JS_SetGlobalJitCompilerOption(m_context, JSJITCOMPILER_BASELINE_ENABLE, 1);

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
    if (!JS::InitRealmStandardClasses(m_context)) {
        zqLog("Error creating Global Object");
        return false;
    }
    m_global = new (std::nothrow) ZQJsRoot<JSObject*>(m_context, global);
    if (!m_global) {
        zqLog("Error creating Global Object");
        return false;
    }
    m_available = true;

    defineGlobalFunctions();
    if (!zqJsRegisterClasses(m_context, global)) reportPendingException();
    evaluateStartupScript("scripts/init.js");
    evaluateStartupScript("scripts/Event.js");
    buildConstructors();
    return true;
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
    const std::string path = files->fullPathForFilename(fileName);
    if (!evaluateScript(files->getStringFromFile(path)))
        zqLog("[ZQScriptController] file evaluation error: %s", path.c_str());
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
            zqLog("%s", composeErrorLine(nullptr, 0, constructor.notFound).c_str());
            return;
        }
        if (!value.isObject()) {
            zqLog("%s", composeErrorLine(nullptr, 0, constructor.notConstructor).c_str());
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

bool ZQScriptController::evaluateScript(const std::string& text) {
    if (!m_available) return false;
    reportPendingException();
    const std::u16string characters = inflateLatin1(text);
    JS::SourceText<char16_t> source;
    if (!source.init(m_context, characters.data(), characters.size(), JS::SourceOwnership::Borrowed)) {
        reportPendingException();
        return false;
    }
    JS::CompileOptions options(m_context);
    options.setLine(1);
    JS::RootedValue result(m_context);
    if (JS::Evaluate(m_context, options, source, &result)) return true;
    reportPendingException();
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
    m_componentCreationOpen = true;
    m_createdComponent = nullptr;
    const bool ran = JS_ExecuteScript(m_context, script, &result);
    m_componentCreationOpen = false;
    ZQComponentScript* made = m_createdComponent;
    m_createdComponent = nullptr;
    if (!ran) {
        reportPendingException();
        zqLog("[JSAPI] ComponentScript execution error");
    }
    ZQComponentScript* returned = nullptr;
    if (ran && result.isObject() && zqJsIsInstance(&result.toObject(), ZQJsClassId::kComponentScript))
        returned = static_cast<ZQComponentScript*>(
            zqJsPrivate<ZQComponent>(&result.toObject(), ZQJsPrivateKind::kComponent));
    // Only the component this run made is handed out; one the run made but did not
    // return (it failed, or returned another object) has no owner and goes now.
    if (made && returned != made) delete made;
    return returned == made ? made : nullptr;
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
    // Each entry starts clean: a failure left while its arguments were made (out of
    // memory) is reported here, not taken for the call's own.
    reportPendingException();
    bool found = false;
    if (!JS_HasProperty(m_context, object, name, &found)) {
        // A failed query counts as absent.
        JS_ClearPendingException(m_context);
        found = false;
    }
    if (!found) {
        if (!quiet) zqLog("W: [JSAPI]: method \"%s\" not found", name);
        return false;
    }
    ZQComponent* component =
        zqJsIsInstance(object, ZQJsClassId::kComponentScript)
            ? zqJsPrivate<ZQComponent>(object, ZQJsPrivateKind::kComponent)
            : nullptr;
    m_callStack.push_back(static_cast<ZQComponentScript*>(component));
    const bool called = JS_CallFunctionName(m_context, object, name, args, result);
    if (!called) reportPendingException();
    m_callStack.pop_back();
    return called;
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
    const char* message = builder.toStringResult().c_str();
    logReport(builder.report(), message ? message : "");
}

void ZQScriptController::logReport(const JSErrorReport* report, const char* message) {
    std::shared_ptr<ZQModel> model;
    if (report && report->filename && report->filename[0] != '\0') {
        model = modelBehindError(report->filename);
    } else if (!m_callStack.empty() && m_callStack.back()) {
        model = m_callStack.back()->getModel();
    }
    zqLog("%s", composeErrorLine(model, report ? report->lineno : 0, message).c_str());
}

std::shared_ptr<ZQModel> ZQScriptController::modelBehindError(const char* fileName) const {
    // The compiled component scripts are named after their model's id in decimal; a name
    // that does not start with digits reads as 0.
    const unsigned long id = std::isdigit(static_cast<unsigned char>(fileName[0])) ? std::strtoul(fileName, nullptr, 10) : 0;
    std::shared_ptr<ZQModel> model = ZQModelController::getInstance()->getModel(static_cast<int>(id));
    if (!model || model->classId() != ZQModelComponentScript::staticClassId()) return nullptr;
    return model;
}

std::string ZQScriptController::composeErrorLine(const std::shared_ptr<ZQModel>& componentModel, unsigned line,
                                                 const std::string& message) {
    std::shared_ptr<ZQModel> parent = componentModel ? componentModel->parent() : nullptr;
    const char* owner = nullptr;
    if (parent && parent->isKindOf(ZQModelAsset::staticClassId())) owner = "asset";
    else if (parent && parent->classId() == ZQModelScene::staticClassId()) owner = "scene";
    if (!owner) return "E: " + message;
    return std::string("JS Error [") + owner + ": " + parent->name() + ", component: " + componentModel->name() +
           ", line: " + std::to_string(line) + "] - " + message;
}
