/*
 * Turns the frames of an animation model into a tree of engine nodes and drives them as one. The
 * constructor builds the nodes, hangs them under each other as the models are nested and then
 * measures the result; later calls such as play, setAlpha and update are handed on to the parts
 * that still have a parent. The part list holds its own reference to each node, apart from the
 * tree's. Entity proxies become no part: they wait in a separate list until spawnLinkedAssets puts
 * them into the running field.
 */
#include "game2d/ZQPAnimationObject.h"

#include "common/ZQLog.h"
#include "common/ZQTruncateToInt.h"
#include "game2d/ZQPGameField.h"
#include "game2d/ZQPGameFieldCamera.h"
#include "game2d/ZQPObjectAsset.h"
#include "game2d/ZQPObjectImage.h"
#include "game2d/ZQPObjectText.h"
#include "schema/ZQModelAnimation.h"
#include "schema/ZQModelObjectAssetPowerup.h"
#include "schema/ZQModelObjectAssetUnit.h"
#include "schema/ZQModelObjectEntityProxy.h"
#include "schema/ZQModelObjectFlag.h"
#include "schema/ZQModelObjectImage.h"
#include "schema/ZQModelObjectLabel.h"
#include "schema/ZQModelObjectLight.h"
#include "schema/ZQModelObjectParticles.h"
#include "schema/ZQModelObjectTrail.h"
#include "schema/ZQModelScreenScene.h"

namespace {

// Compares exact class ids, so a class derived from one of these does not count; the image test in
// buildParts accepts derived classes.
bool isAssetPartClass(unsigned classId) {
    return classId == ZQModelObjectAssetUnit::staticClassId() || classId == ZQModelObjectParticles::staticClassId() ||
           classId == ZQModelObjectLight::staticClassId() || classId == ZQModelObjectTrail::staticClassId() ||
           classId == ZQModelObjectFlag::staticClassId() || classId == ZQModelObjectAssetPowerup::staticClassId();
}

// The running game field, when it plays a 2D world.
ZQPGameField* runningWorldField() {
    // Null here makes buildParts create its assets without a physics body and without a camera
    // layer.
    ZQPGameField* field = ZQPGameField::current();
    if (!field || !field->worldModel() || field->worldModel()->classId() != ZQModelScreenScene::staticClassId())
        return nullptr;
    return field;
}

}  // namespace

ZQPAnimationObject* ZQPAnimationObject::create(const std::shared_ptr<ZQModelAnimation>& model, bool passSpawnerFlag) {
    auto* animation = new ZQPAnimationObject(model, passSpawnerFlag);
    animation->autorelease();
    return animation;
}

// The order matters: placeParts looks up parents among the finished parts, so a child may come
// before its parent in the frames, and the measuring needs the children attached. A null model
// leaves an empty object.
ZQPAnimationObject::ZQPAnimationObject(std::shared_ptr<ZQModelAnimation> model, bool passSpawnerFlag)
    : m_model(std::move(model)) {
    if (!m_model) return;
    buildParts(passSpawnerFlag);
    placeParts();
    updateContentRect();
}

ZQPAnimationObject::~ZQPAnimationObject() {
    // Gives back the reference taken by buildParts, which is held even for parts that have left
    // the tree.
    for (Part& part : m_parts) part.node->release();
    m_parts.clear();
    m_linkedAssets.clear();
    onFinished = nullptr;
}

void ZQPAnimationObject::buildParts(bool passSpawnerFlag) {
    ZQPGameField* field = runningWorldField();
    for (const std::shared_ptr<ZQModel>& entry : m_model->frames()) {
        if (!entry) continue;
        bool plainVisibility = false;
        const unsigned classId = entry->classId();
        auto object = std::dynamic_pointer_cast<ZQModelObject>(entry);
        cocos2d::Node* node = nullptr;
        int zOrder = object ? object->zDepth() : 0;
        if (classId == ZQModelObjectEntityProxy::staticClassId()) {
            // A proxy gets no node here, so partAt answers null for its index.
            m_linkedAssets.push_back(object);
            continue;
        }
        if (isAssetPartClass(classId)) {
            ZQPObjectAsset* asset = ZQPObjectAsset::createFromModel(object);
            if (!asset) continue;
            if (passSpawnerFlag) asset->setSpawner(object->hasSpawner());
            // A spawner drawn at depth 0 goes just below its animation.
            if (object->hasSpawner() && zOrder == 0) {
                zOrder = -1;
                asset->setZDepthOverride(zOrder);
            }
            if (field) {
                asset->setGameFieldLayer(field->cameraNode());
                asset->createBody(field->world(), true);
            } else {
                asset->setGameFieldLayer(nullptr);
            }
            if (asset->objectKind() & kZQPObjectPowerup) asset->setNodeDriven(true);
            node = asset;
        } else if (entry->isKindOf(ZQModelObjectImage::staticClassId())) {
            auto imageModel = std::static_pointer_cast<ZQModelObjectImage>(entry);
            ZQPObjectImage* image = ZQPObjectImage::create(imageModel, m_model->speed(), m_model->isLoop(), false);
            if (!image) continue;
            if (m_model->isAdditiveBlending()) image->setAdditiveBlending(true);
            node = image;
            // Set for image nodes only, because update casts such parts to ZQPObjectImage without
            // checking.
            plainVisibility = true;
        } else if (classId == ZQModelObjectLabel::staticClassId()) {
            ZQPObjectText* text = ZQPObjectText::create(std::static_pointer_cast<ZQModelObjectLabel>(entry));
            if (!text) continue;
            text->setTag(entry->id());
            text->setGameFieldLayer(field ? static_cast<cocos2d::Node*>(field->cameraNode()) : nullptr);
            node = text;
        } else {
            zqLog("Warning uknown object type");
            continue;
        }
        // Keeps the pointer valid after a part is removed from its parent, so that forEachLivePart
        // can still ask it for one.
        node->retain();
        m_parts.push_back(Part{entry, node, zOrder, plainVisibility});
    }
}

const ZQPAnimationObject::Part* ZQPAnimationObject::findPart(const ZQModel* model) const {
    for (const Part& part : m_parts)
        if (part.model.get() == model) return &part;
    return nullptr;
}

void ZQPAnimationObject::placeParts() {
    for (const Part& part : m_parts) {
        cocos2d::Node* parent = this;
        for (const std::shared_ptr<ZQModel>& owner : part.model->parents()) {
            // The first owner that is a placed object decides. If it has no part of its own, the
            // search still stops and the part goes directly under the animation.
            if (!owner->isKindOf(ZQModelObject::staticClassId())) continue;
            if (const Part* holder = findPart(owner.get())) parent = holder->node;
            break;
        }
        parent->addChild(part.node, part.zOrder);
        // Labels are attached but not placed: position, rotation and scale stay as the text object
        // set them.
        if (part.model->classId() == ZQModelObjectLabel::staticClassId()) continue;
        auto object = std::static_pointer_cast<ZQModelObject>(part.model);
        const cocos2d::Size holder = parent->getContentSize();
        const cocos2d::Vec2 position = object->positionAt(0.0f, 0);
        // Model positions count from the middle of the holder: in a holder of 100 x 60, the
        // position (10, -5) becomes (60, 25). The animation itself is measured only after this
        // step, so its later content size does not shift its direct children.
        part.node->setPosition(holder.width / 2.0f + position.x, holder.height / 2.0f + position.y);
        part.node->setRotation(object->rotationAt(0.0f, 0));
        const cocos2d::Vec2 scale = object->scaleAt(0.0f, 0);
        part.node->setScale(scale.x, scale.y);
    }
}

// Visits the parts whose node is still attached somewhere. A detached part stays in the list but
// is passed over, so it misses changes made meanwhile.
template <class Fn>
void ZQPAnimationObject::forEachLivePart(Fn&& fn) const {
    for (const Part& part : m_parts)
        if (part.node->getParent()) fn(part);
}

int ZQPAnimationObject::frameCount() const { return m_model ? static_cast<int>(m_model->frames().size()) : 0; }

int ZQPAnimationObject::durationInFrames() const {
    // Thirty frames to one unit of duration, with the fraction cut off: 1.5 gives 45, and 1.99
    // gives 59 from 59.7.
    if (!m_model) return 0;
    // A duration from a game's numbers beyond any int takes the nearest one.
    return zqTruncateToInt(static_cast<float>(static_cast<double>(m_model->duration()) * 30.0));
}

cocos2d::Node* ZQPAnimationObject::partAt(int index) const {
    if (!m_model || index < 0) return nullptr;
    // The index counts the model's frames, not m_parts, which is shorter when entries were
    // skipped. Hence the detour through the model entry.
    std::shared_ptr<ZQModel> entry = m_model->frame(static_cast<unsigned>(index));
    const Part* part = entry ? findPart(entry.get()) : nullptr;
    return part ? part->node : nullptr;
}

void ZQPAnimationObject::updateContentRect() {
    m_contentRect = cocos2d::Rect::ZERO;
    const cocos2d::Vec2 position = getPosition();
    for (cocos2d::Node* child : getChildren()) {
        const cocos2d::Size size = child->getContentSize();
        const float w = size.width * child->getScaleX(), h = size.height * child->getScaleY();
        // Each child's box is centred on the animation's position, and the child's own offset is
        // left out. At the origin, children of 40 x 20 and 10 x 50 therefore give a size of 40 x
        // 50.
        m_contentRect = m_contentRect.unionWithRect(cocos2d::Rect(position.x - w / 2.0f, position.y - h / 2.0f, w, h));
    }
    // The owners measure an animation by its content size.
    setContentSize(m_contentRect.size);
}

void ZQPAnimationObject::play() {
    m_elapsed = 0.0f;
    forEachLivePart([](const Part& part) {
        if (auto* image = dynamic_cast<ZQPObjectImage*>(part.node)) image->play();
    });
}

void ZQPAnimationObject::stop() {
    m_elapsed = 0.0f;
    forEachLivePart([](const Part& part) {
        if (auto* image = dynamic_cast<ZQPObjectImage*>(part.node)) image->stop();
    });
}

void ZQPAnimationObject::setFrame(int index) {
    forEachLivePart([index](const Part& part) {
        if (auto* image = dynamic_cast<ZQPObjectImage*>(part.node)) image->setFrame(index);
    });
}

// Parts whose model is exactly the image class take the alpha as images; the others take it if
// their node is a ZQPObject, and are otherwise left alone.
void ZQPAnimationObject::setAlpha(float alpha) {
    m_alpha = alpha;
    forEachLivePart([alpha](const Part& part) {
        if (part.model->classId() == ZQModelObjectImage::staticClassId()) {
            if (auto* image = dynamic_cast<ZQPObjectImage*>(part.node)) image->setAlpha(alpha);
        } else if (auto* object = dynamic_cast<ZQPObject*>(part.node)) {
            object->setAlpha(alpha);
        }
    });
}

// The alpha reaches the other kinds of part too, while red, green and blue go only to parts of the
// exact image class. The channels are scaled from 0-1 to 0-255 before they become bytes.
void ZQPAnimationObject::setColor(const cocos2d::Color4F& color) {
    setAlpha(color.a);
    const cocos2d::Color3B bytes(zqLowByte(color.r * 255.0f), zqLowByte(color.g * 255.0f), zqLowByte(color.b * 255.0f));
    forEachLivePart([&bytes](const Part& part) {
        if (part.model->classId() == ZQModelObjectImage::staticClassId()) part.node->setColor(bytes);
    });
}

void ZQPAnimationObject::setAdditiveBlending(bool additive) {
    forEachLivePart([additive](const Part& part) {
        if (part.model->classId() != ZQModelObjectImage::staticClassId()) return;
        if (auto* image = dynamic_cast<ZQPObjectImage*>(part.node)) image->setAdditiveBlending(additive);
    });
}

void ZQPAnimationObject::setGameFieldLayer(cocos2d::Node* layer) {
    forEachLivePart([layer](const Part& part) {
        if (auto* object = dynamic_cast<ZQPObject*>(part.node)) object->setGameFieldLayer(layer);
    });
}

void ZQPAnimationObject::spawnLinkedAssets() {
    ZQPGameField* field = ZQPGameField::current();
    // Box2D allows no bodies to be created while its world is locked during a step. Such a call
    // spawns nothing and is not repeated later, so it has to be made outside contact callbacks.
    if (m_linkedAssets.empty() || !field || !field->world() || field->world()->IsLocked()) return;
    // The list is not emptied, so each successful call spawns a fresh set. Position, rotation and
    // scale are set before the field receives the object.
    for (const std::shared_ptr<ZQModelObject>& linked : m_linkedAssets) {
        ZQPObjectAsset* object = ZQPObjectAsset::createFromModel(linked);
        if (!object) continue;
        object->setPosition(linked->positionAt(0.0f, 0));
        object->setRotation(linked->rotationAt(0.0f, 0));
        const cocos2d::Vec2 scale = linked->scaleAt(0.0f, 0);
        object->setScale(scale.x, scale.y);
        field->addSpawnedObject(object, this);
    }
}

int ZQPAnimationObject::parentZOrder() const { return getParent() ? getParent()->getLocalZOrder() : getLocalZOrder(); }

// Climbs through directly nested animations until something settles the order. An object above
// answers with its root order; at the camera, the parent of the outermost animation answers, which
// is then the camera itself. Any other node in between, or no parent at all, gives 0.
int ZQPAnimationObject::gameFieldZOrder() const {
    const ZQPAnimationObject* lastAnimation = this;
    for (cocos2d::Node* ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (auto* object = dynamic_cast<ZQPObject*>(ancestor)) return object->rootZOrder();
        if (auto* animation = dynamic_cast<ZQPAnimationObject*>(ancestor)) {
            lastAnimation = animation;
            continue;
        }
        if (dynamic_cast<ZQPGameFieldCamera*>(ancestor)) return lastAnimation->parentZOrder();
        return 0;
    }
    return 0;
}

// Speed and duration are read from the model again only when the shared change counter has moved,
// which spares the lookups in most frames. The model must not be null; update checks that first.
const ZQPAnimationObject::Timing& ZQPAnimationObject::timing() {
    const uint64_t changes = ZQBaseAttribute::valueChanges();
    if (m_timing.changes != changes) {
        m_timing.changes = changes;
        m_timing.speed = m_model->speed();
        m_timing.duration = m_model->duration();
    }
    return m_timing;
}

void ZQPAnimationObject::update(float dt) {
    if (!m_model) return;
    const Timing& read = timing();
    const float speed = read.speed;
    // Time stands still while the animation is hidden. At speed 2, a dt of 0.5 moves the clock by
    // 1.
    if (isVisible()) m_elapsed += speed * dt;
    if (m_elapsed > read.duration) {
        // The overshoot is dropped: with a duration of 1, reaching 1.2 restarts at 0 and not at
        // 0.2. Landing exactly on the duration does not finish the round yet. The reset comes
        // before the callback, so a time set there is kept.
        m_elapsed = 0.0f;
        // Kept alive: the callback may remove this animation from its owner.
        retain();
        if (onFinished) onFinished();
        if (!m_model->isLoop())
            forEachLivePart([](const Part& part) {
                if (auto* image = dynamic_cast<ZQPObjectImage*>(part.node)) image->pause();
            });
        // One reference is the retain above, so a count over 1 means that someone else still holds
        // the animation. It has to be read before the release, which may delete this object; after
        // that no member may be touched.
        const bool stillHeld = getReferenceCount() > 1;
        release();
        if (!stillHeld) return;
    }
    // Asked again because the callback may have hidden the animation.
    if (!isVisible()) return;
    forEachLivePart([speed, dt](const Part& part) {
        // The images (the parts of plain visibility) are of a final class: called directly.
        if (part.plainVisibility) static_cast<ZQPObjectImage*>(part.node)->update(speed * dt);
        else part.node->update(speed * dt);
    });
}

void ZQPAnimationObject::setVisible(bool visible) {
    Node::setVisible(visible);
    // The owners repeat their visibility every frame: an image that already shows it is left
    // as it is (setting it again would change nothing).
    forEachLivePart([visible](const Part& part) {
        if (!part.plainVisibility || part.node->isVisible() != visible) part.node->setVisible(visible);
    });
}

void ZQPAnimationObject::setParent(cocos2d::Node* parent) {
    Node::setParent(parent);
    if (!parent) return;
    setTag(parent->getTag());
    // This also replaces the model id that buildParts gave a text as its tag, and it reaches
    // detached parts as well. The tag is copied when a parent is set; on removal the last one
    // stays.
    for (const Part& part : m_parts) part.node->setTag(parent->getTag());
}

void ZQPAnimationObject::setGlobalZOrder(float z) {
    Node::setGlobalZOrder(z);
    // Cocos2d nodes do not inherit the global order, so each part has to be given it.
    forEachLivePart([z](const Part& part) { part.node->setGlobalZOrder(z); });
}

void ZQPAnimationObject::pause() {
    // Pausing a node does not pause its children, so the images are told one by one; resume
    // mirrors this.
    Node::pause();
    forEachLivePart([](const Part& part) {
        if (auto* image = dynamic_cast<ZQPObjectImage*>(part.node)) image->pause();
    });
}

void ZQPAnimationObject::resume() {
    Node::resume();
    forEachLivePart([](const Part& part) {
        if (auto* image = dynamic_cast<ZQPObjectImage*>(part.node)) image->resume();
    });
}

cocos2d::Rect ZQPAnimationObject::getBoundingBox() const {
    cocos2d::Rect box = cocos2d::Rect::ZERO;
    // An empty box means no child has been taken yet. Taking the first child's box whole keeps the
    // origin out of the union: a single child at (10, 10) of 5 x 5 gives just that box.
    for (cocos2d::Node* child : getChildren())
        box = box == cocos2d::Rect::ZERO ? child->getBoundingBox() : box.unionWithRect(child->getBoundingBox());
    return box;
}
