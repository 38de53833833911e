#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/ZQAttributeDecl.h"
#include "model/ZQModel.h"
#include "model/ZQModelConsumer.h"
#include "model/ZQPackContext.h"

// A model class for tests: its attributes come from a table given at construction.
class ZQTestModel : public ZQModel {
    ZQ_MODEL_IDENTITY(ZQTestModel, ZQModel)

public:
    explicit ZQTestModel(const std::string& name, const ZQAttributeTable& table = {}) : ZQModel(name) {
        declareAttributes(this, table);
    }
    ZQTestModel(const ZQTestModel& source) = default;
    static std::shared_ptr<ZQTestModel> create(const std::string& name = "Test", const ZQAttributeTable& table = {}) {
        return zqMakeModel<ZQTestModel>(name, table);
    }
};

// A subclass, for exact-versus-kind tests.
class ZQTestSubModel : public ZQTestModel {
    ZQ_MODEL_IDENTITY(ZQTestSubModel, ZQTestModel)

public:
    using ZQTestModel::ZQTestModel;
    ZQTestSubModel(const ZQTestSubModel& source) = default;
    static std::shared_ptr<ZQTestSubModel> create(const std::string& name = "Sub") {
        return zqMakeModel<ZQTestSubModel>(name);
    }
};

// Records every notification a model sends to its consumers.
class ZQRecordingConsumer : public ZQModelConsumer {
public:
    struct Event {
        std::string what;  // "model", "attribute", "childAdded", "childRemoved", "childChanged"
        const void* subject;
        int kind;
    };
    void modelChanged(const std::shared_ptr<ZQModel>& model) override { events.push_back({"model", model.get(), 0}); }
    void attributeChanged(ZQBaseAttribute* attribute, int kind) override {
        events.push_back({"attribute", attribute, kind});
    }
    void childAdded(const std::shared_ptr<ZQModel>&, const std::shared_ptr<ZQModel>& child) override {
        events.push_back({"childAdded", child.get(), 0});
    }
    void childRemoved(const std::shared_ptr<ZQModel>&, const std::shared_ptr<ZQModel>& child) override {
        events.push_back({"childRemoved", child.get(), 0});
    }
    void childChanged(const std::shared_ptr<ZQModel>& model, int value) override {
        events.push_back({"childChanged", model.get(), value});
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const Event& e : events) result.push_back(e.what);
        return result;
    }
    std::vector<Event> events;
};

namespace zqtest {

// Packs a writing context into bytes, reads them back and hands the map to `read`,
// so a test crosses the whole packed form, not only the in-memory objects.
void throughBytes(const std::function<void(ZQPackContext&)>& write, const std::function<void(ZQPackContext&)>& read);

// Attributes of one model packed and read into another, through bytes.
void roundTripAttributes(ZQModel& from, ZQModel& to);

}  // namespace zqtest
