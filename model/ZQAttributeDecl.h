#pragma once

#include <climits>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/ZQBaseAttribute.h"

class ZQModel;

// One attribute of a model class, written as data: display name, class, default value,
// limits and flags, and optionally the class member that keeps a typed pointer to it.
// A model class lists its attributes once, in creation order, in a table of these; its
// constructor builds them with declareAttributes and its copy constructor binds the
// copies with bindAttributes. Built with the zqattr:: functions below.
//
// A table makes its attributes once, as a prototype; every model then gets copies of
// them, made together in one piece of memory, after one check that none of their names is
// taken.
struct ZQAttributeDecl {
    enum class Kind {
        kPort, kString, kStringList, kBool, kInt, kKey, kUInt, kFloat, kDouble,
        kPoint, kVector3D, kColor, kRect, kSize, kGradient, kStringMap, kFrameEdgeState, kCustom
    };

    std::string name;
    Kind kind = Kind::kPort;
    int flags = 0;
    std::string text;                 // string and option defaults
    double value[4] = {0, 0, 0, 0};   // scalar in [0]; components of points, vectors, colours, rects, sizes
    double spread[3] = {0, 0, 0};
    bool hasMinimum = false, hasMaximum = false;
    double minimum[3] = {0, 0, 0};
    double maximum[3] = {0, 0, 0};
    bool hasEmpty = false;
    bool isEmpty = false;
    int maxLength = INT_MAX;
    int connectionType = 0;
    bool multipleLinks = true;
    bool overridable = false;
    std::function<ZQBaseAttribute*(const std::string&, ZQModel*)> make;  // kCustom
    std::function<void(ZQModel*)> binder;

    // Modifiers, chained after a zqattr:: builder.
    ZQAttributeDecl& limits(double lo, double hi) { return min(lo).max(hi); }
    ZQAttributeDecl& min(double lo) { return min3(lo, lo, lo); }
    ZQAttributeDecl& max(double hi) { return max3(hi, hi, hi); }
    ZQAttributeDecl& min3(double x, double y, double z) {
        hasMinimum = true; minimum[0] = x; minimum[1] = y; minimum[2] = z;
        return *this;
    }
    ZQAttributeDecl& max3(double x, double y, double z) {
        hasMaximum = true; maximum[0] = x; maximum[1] = y; maximum[2] = z;
        return *this;
    }
    ZQAttributeDecl& withSpread(double x, double y = 0, double z = 0) {
        spread[0] = x; spread[1] = y; spread[2] = z;
        return *this;
    }
    // The attribute may be empty; `empty` is its initial state.
    ZQAttributeDecl& emptyAllowed(bool empty = false) { hasEmpty = true; isEmpty = empty; return *this; }
    ZQAttributeDecl& withFlags(int f) { flags = f; return *this; }
    ZQAttributeDecl& withMaxLength(int n) { maxLength = n; return *this; }
    ZQAttributeDecl& singleLink() { multipleLinks = false; return *this; }
    // A valued attribute that is also a port: receiving (type 1) or sending (type 2).
    ZQAttributeDecl& input() { connectionType = 1; return *this; }
    ZQAttributeDecl& output() { connectionType = 2; return *this; }
    ZQAttributeDecl& canOverride() { overridable = true; return *this; }

    // Keeps a typed pointer to the attribute in a member of the model class. The member
    // is set to null when the attribute of that name is not exactly of its class.
    template <class Model, class Attribute>
    ZQAttributeDecl& bind(Attribute* Model::*member) {
        std::string attributeName = name;
        binder = [member, attributeName](ZQModel* model) {
            auto* typed = static_cast<Model*>(model);
            typed->*member = typed->template exactAttribute<Attribute>(attributeName);
        };
        bindMade = [member](ZQModel* model, ZQBaseAttribute* made) {
            static_cast<Model*>(model)->*member = exactly<Attribute>(made);
        };
        return *this;
    }
    // The member binding of an attribute just made for the model under this name.
    std::function<void(ZQModel*, ZQBaseAttribute*)> bindMade;

private:
    template <class Attribute>
    static Attribute* exactly(ZQBaseAttribute* attribute);
};

class ZQAttributeTable {
public:
    using Decls = std::vector<ZQAttributeDecl>;
    using const_iterator = Decls::const_iterator;

    ZQAttributeTable();
    ZQAttributeTable(std::initializer_list<ZQAttributeDecl> decls);
    // A copy makes its own prototype.
    ZQAttributeTable(const ZQAttributeTable& other);
    ZQAttributeTable& operator=(const ZQAttributeTable&) = delete;
    // The prototype outlives the table (models may hold its attributes).
    ~ZQAttributeTable();

    const_iterator begin() const { return m_decls.begin(); }
    const_iterator end() const { return m_decls.end(); }
    size_t size() const { return m_decls.size(); }
    bool empty() const { return m_decls.empty(); }
    const ZQAttributeDecl& operator[](size_t i) const { return m_decls[i]; }

    // The table's attributes made once, with their defaults, limits and link rules.
    struct Prototype;
    const Prototype& prototype() const;

private:
    Decls m_decls;
    mutable std::once_flag m_prototypeMade;
    mutable std::unique_ptr<Prototype> m_prototype;
};

// Creates the table's attributes on the model, in order, with their defaults and limits,
// silently, then binds the members.
void declareAttributes(ZQModel* model, const ZQAttributeTable& table);
// Binds the members of a copy, whose attributes the model base has already copied.
void bindAttributes(ZQModel* model, const ZQAttributeTable& table);

template <class Attribute>
Attribute* ZQAttributeDecl::exactly(ZQBaseAttribute* attribute) {
    return attribute && attribute->classId() == Attribute::staticClassId() ? static_cast<Attribute*>(attribute) : nullptr;
}

namespace zqattr {

ZQAttributeDecl port(const std::string& name, int connectionType);
ZQAttributeDecl text(const std::string& name, const std::string& value = "");
ZQAttributeDecl option(const std::string& name, const std::string& value = "");
ZQAttributeDecl boolean(const std::string& name, bool value = false);
ZQAttributeDecl integer(const std::string& name, int value = 0);
ZQAttributeDecl key(const std::string& name, int value = 0);
ZQAttributeDecl uinteger(const std::string& name, unsigned value = 0);
ZQAttributeDecl real(const std::string& name, float value = 0.0f);
ZQAttributeDecl realDouble(const std::string& name, double value = 0.0);
ZQAttributeDecl point(const std::string& name, float x = 0.0f, float y = 0.0f);
ZQAttributeDecl vector3(const std::string& name, float x = 0.0f, float y = 0.0f, float z = 0.0f);
// Components on the 0-255 scale; opaque black by default.
ZQAttributeDecl color(const std::string& name, float r = 0.0f, float g = 0.0f, float b = 0.0f, float a = 255.0f);
ZQAttributeDecl rect(const std::string& name, float x = 0.0f, float y = 0.0f, float w = 0.0f, float h = 0.0f);
ZQAttributeDecl size(const std::string& name, float w = 0.0f, float h = 0.0f);
ZQAttributeDecl gradient(const std::string& name);
ZQAttributeDecl stringMap(const std::string& name);
ZQAttributeDecl frameEdgeState(const std::string& name);

// Any other attribute class constructed from (name, model): model references and
// enumerations of their own.
template <class Attribute>
ZQAttributeDecl of(const std::string& name) {
    ZQAttributeDecl decl;
    decl.name = name;
    decl.kind = ZQAttributeDecl::Kind::kCustom;
    decl.make = [](const std::string& n, ZQModel* m) -> ZQBaseAttribute* { return new Attribute(n, m); };
    return decl;
}

}  // namespace zqattr
