/*
 * Calls the script API's natives, found by walking class prototypes, constructors and the table of
 * global functions, with many wrong arguments on several receivers, and reports the failures that
 * a script's try/catch could not see. The probe script holds the shared state: a table of rows,
 * one for each native, and a growing list of argument sets. The C++ side first fills both, then
 * drives the probe by row, receiver and argument set numbers, so that nothing but integers crosses
 * over for each call. The probe catches an ordinary exception and returns a string; a call into it
 * that fails outright therefore means that the failure passed the catch by.
 */
#include "tests/script/ZQScriptNativeWalk.h"

#include "script/ZQJsEngine.h"
#include "script/ZQJsGlobalFunctions.h"
#include "script/ZQJsNative.h"
#include "script/ZQScriptController.h"

namespace zqtest {
namespace {

// The probe, the argument sets and the rows ([label, function, construct, bare object of
// the class, live object of the class]), in script.
const char* const kProbeScript = R"JS(
var __argumentSets = [[], [undefined], [null], ['x'], [{}], [NaN], [-1e309], [true], [[1, 2]], [Symbol('s')],
    [1, 2], [1, 2, 3], [{}, {}], [null, {}], [null, null], ['x', 'y', 'z', 'w'],
    [undefined, null, 'x', {}, 1.5, true, [], 7]];
var __rows = [];
var __natives = function (owner, label) {
    var rows = [];
    Object.getOwnPropertyNames(owner).forEach(function (name) {
        var d = Object.getOwnPropertyDescriptor(owner, name);
        if (typeof d.value === 'function' && name !== 'constructor') rows.push([label + '.' + name, d.value, false]);
        if (d.get) rows.push([label + ' get ' + name, d.get, false]);
        if (d.set) rows.push([label + ' set ' + name, d.set, false]);
    });
    return rows;
};
function __addClass(name, prototype, live) {
    var klass = prototype.constructor;
    var own;
    try { own = new klass(); } catch (e) { own = undefined; }
    var alive = live.filter(function (o) { return o && Object.getPrototypeOf(o) === prototype; })[0];
    var rows = __natives(prototype, name + '.prototype').concat(__natives(klass, name),
        [['new ' + name, klass, true], [name + '()', klass, false]]);
    rows.forEach(function (row) { row.push(own, alive); });
    __rows = __rows.concat(rows);
    // Objects of the class are arguments too: of the right class, with nothing behind them.
    if (own !== undefined) __argumentSets.push([own], [own, own], [null, own], [own, 1, 2]);
}
function __addGlobal(name) { __rows.push([name, this[name], false, undefined, undefined]); }
function __probe(row, receiver, args) {
    var entry = __rows[row];
    if (receiver === 4 && entry[4] === undefined) return 'skipped';
    var self = [undefined, {}, 7, entry[3], entry[4]][receiver];
    try {
        if (entry[2]) Reflect.construct(entry[1], __argumentSets[args]);
        else entry[1].apply(self, __argumentSets[args]);
        return 'returned';
    } catch (e) {
        return 'threw';
    }
}
)JS";

// Must equal the length of the receiver list in `__probe`: undefined, a plain object, the number
// 7, the bare object (3) and the live one (4). Rows without a live object answer 'skipped' for 4.
constexpr int kReceivers = 5;

// A global's value as a number, or -1.
int globalNumber(ZQScriptController* host, const char* expression) {
    // The result travels through a global variable, since `evaluateScript` is used here only for
    // success or failure. With -1 as a count, the loops of the walk run no turn.
    JSContext* cx = host->getContext();
    JS::RootedObject global(cx, host->getGlobal());
    JS::RootedValue value(cx);
    if (!host->evaluateScript(std::string("var __number = ") + expression + ";") ||
        !JS_GetProperty(cx, global, "__number", &value) || !value.isNumber())
        return -1;
    return static_cast<int>(value.toNumber());
}

// Asked for only once a row has failed; if the label cannot be read, row 12 is still reported, as
// "row 12".
std::string rowLabel(ZQScriptController* host, int row) {
    JSContext* cx = host->getContext();
    JS::RootedObject global(cx, host->getGlobal());
    JS::RootedValue value(cx);
    if (!host->evaluateScript("var __label = __rows[" + std::to_string(row) + "][0];") ||
        !JS_GetProperty(cx, global, "__label", &value) || !value.isString())
        return "row " + std::to_string(row);
    return zqJsBytes(cx, value.toString());
}

}  // namespace

// `liveObjects` is script source that must give an array, as `__addClass` filters it by exact
// prototype and takes the first match. Evaluating the probe again resets its rows and argument
// sets, so a second walk on one host starts afresh.
NativeWalkOutcome walkEveryNative(ZQScriptController* host, const std::string& liveObjects) {
    NativeWalkOutcome outcome;
    // Comes before any prototype is dereferenced: a host whose engine could not start fails here
    // and is reported.
    if (!host->evaluateScript(kProbeScript) || !host->evaluateScript("var __live = " + liveObjects + ";")) {
        outcome.uncatchable.push_back("the probe did not start");
        return outcome;
    }
    JSContext* cx = host->getContext();
    JS::RootedObject global(cx, host->getGlobal());
    JS::RootedValue live(cx);
    if (!JS_GetProperty(cx, global, "__live", &live)) return outcome;

    // The walk: every class of the host's table, then every global function.
    for (int index = 0; index < kZQJsClassCount; ++index) {
        const auto id = static_cast<ZQJsClassId>(index);
        JS::RootedValueArray<3> args(cx);
        args[0].setString(zqJsNewString(cx, zqJsClassName(id)));
        args[1].setObject(*zqJsPrototype(id));
        args[2].set(live);
        // `__addClass` catches what the constructor throws, so a false here points to a failure
        // that the catch did not see.
        if (!host->callMethod(global, "__addClass", args, false))
            outcome.uncatchable.push_back(std::string("new ") + zqJsClassName(id));
    }
    for (const ZQJsGlobalFunction& function : zqJsGlobalFunctions()) {
        JS::RootedValueArray<1> args(cx);
        args[0].setString(zqJsNewString(cx, function.name));
        host->callMethod(global, "__addGlobal", args, false);
    }
    outcome.natives = globalNumber(host, "__rows.length");
    // Read after the last class is added, because each class that can be constructed appends four
    // sets to the 17 at the start: three such classes give 29. Natives of early classes thus also
    // meet objects of later ones.
    const int argumentSets = globalNumber(host, "__argumentSets.length");

    for (int row = 0; row < outcome.natives; ++row) {
        // Keeps one entry for each native, its first failing combination, however many others
        // fail.
        std::string firstFailure;
        for (int receiver = 0; receiver < kReceivers; ++receiver) {
            for (int set = 0; set < argumentSets; ++set) {
                JS::RootedValueArray<3> args(cx);
                args[0].setInt32(row);
                args[1].setInt32(receiver);
                args[2].setInt32(set);
                JS::RootedValue result(cx);
                if (!host->callMethodWithResult(global, "__probe", args, &result, false)) {
                    if (firstFailure.empty())
                        firstFailure = rowLabel(host, row) + " on receiver " + std::to_string(receiver) +
                                       " with argument set " + std::to_string(set);
                } else if (result.isString() && zqJsBytes(cx, result.toString()) == "threw") {
                    // Counts calls, not natives: one that throws for 10 sets on 4 receivers adds
                    // 40, so the total can exceed `natives`.
                    ++outcome.threw;
                }
            }
        }
        if (!firstFailure.empty()) outcome.uncatchable.push_back(firstFailure);
    }
    return outcome;
}

}  // namespace zqtest
