/*
 * Keeps the node tree and carries transforms, colour, lifecycle and drawing through it. A parent
 * holds one retain on each child, and _parent is a plain back pointer. Geometry setters only mark
 * the matrix dirty, to be rebuilt when next asked for, while displayed colour and opacity are
 * pushed down to the children at once. Timers, actions and listeners live in the director's shared
 * managers under the node as target; onEnter resumes them and onExit pauses them.
 */
#include "engine/2d/Node.h"

#include <algorithm>
#include <cstring>

#include "engine/2d/Camera.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/Renderer.h"

namespace cocos2d {

namespace {

// One counter serves all nodes, so of two siblings with equal z the one added or reordered last
// has the larger number and sorts after the other.
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

// Children met by walks still in progress, each retained until its turn is over. Walks
// nest (a child's visit walks its own children), so each walk owns the range it pushed.
std::vector<Node*>& walkStack() {
    static std::vector<Node*> stack;
    return stack;
}

}  // namespace

Node::Node() {
    Director* director = Director::getInstance();
    _scheduler = director->getScheduler();
    // The three managers are retained because the destructor still calls them, even if the
    // director has let go of them by then.
    _scheduler->retain();
    _actionManager = director->getActionManager();
    _actionManager->retain();
    _eventDispatcher = director->getEventDispatcher();
    _eventDispatcher->retain();
    _orderOfArrival = nextOrderOfArrival();
}

Node::~Node() {
    // The managers know this node by its address, so their entries must go before the memory does.
    _eventDispatcher->removeEventListenersForTarget(this);
    _scheduler->unscheduleAllForTarget(this);
    _actionManager->removeAllActionsFromTarget(this);
    // Out of the list first: a child whose release takes a sibling out of this node (a
    // trail leaving with its entity) then finds nothing to remove, and the walk stays valid.
    std::vector<Node*> children;
    children.swap(_children);
    for (Node* child : children) {
        // A child retained elsewhere outlives this node and must not keep a pointer to it.
        child->setParent(nullptr);
        child->release();
    }
    if (_userObject) _userObject->release();
    _eventDispatcher->release();
    _actionManager->release();
    _scheduler->release();
}

bool Node::init() { return true; }

// ---- children ----

void Node::addChild(Node* child) { addChild(child, child->_localZOrder); }

void Node::addChild(Node* child, int localZOrder) { insertChild(child, localZOrder); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    // The child must not be null here: its tag is written before insertChild makes its checks.
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    child->_name = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // A null child, one that already has a parent and the node itself are passed over silently. To
    // move a child, remove it from its old parent first.
    if (!child || child->_parent || child == this) return;
    child->retain();
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = nextOrderOfArrival();
    child->setParent(this);
    _children.push_back(child);
    // The child goes to the end for now; sortAllChildren puts it in its place before the next walk
    // that needs the order.
    _reorderChildDirty = true;
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);
    // Comes last, so that the child's onEnter finds it linked, listed and coloured.
    if (_running) child->onEnter();
}

// Looks at direct children only and returns the first match in list order. Sorting can change that
// order, so tags should be unique among siblings if the answer matters.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

// Climbs to the root of the tree; null when that root is not a Scene, as for a branch not attached
// yet.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent) node = node->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent's release may destroy this node, so nothing may follow this call.
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) detachChild(child, static_cast<size_t>(it - _children.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Out of the list first, so that a walk reaching it later skips it.
    _children.erase(_children.begin() + static_cast<long>(index));
    // onExit and cleanup run while the child still has its parent and the list's retain; the
    // release comes last because it may destroy the child. Without cleanup the child keeps its
    // actions and timers for being added again.
    if (_running) child->onExit();
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Taking from the back means no other entry has to move, and the list is tested afresh each round
// because a child's exit may change it.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty()) detachChild(_children.back(), _children.size() - 1, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    // A fresh number puts the child after its siblings of equal z, even when its own z has not
    // changed.
    child->_orderOfArrival = nextOrderOfArrival();
    _reorderChildDirty = true;
}

void Node::setLocalZOrder(int z) {
    if (_parent) {
        // Goes through the parent so that its list is marked for sorting. Without a parent the
        // value is just stored, and addChild without a z uses it later.
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty) return;
    // By z, then arrival: children with (z 1, arrival 5), (0, 7) and (0, 6) come out as arrivals
    // 6, 7, 5. Arrival numbers differ between nodes, so std::sort gives one fixed order although
    // it is not stable.
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        return a->_localZOrder != b->_localZOrder ? a->_localZOrder < b->_localZOrder
                                                  : a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

// Lets fn add or remove children: the walk goes over a copy, the retains keep removed children
// valid, and the parent test skips those removed before their turn. Children added meanwhile are
// not met.
void Node::forEachChildSafely(const std::function<void(Node*)>& fn) {
    std::vector<Node*> snapshot = _children;
    for (Node* child : snapshot) child->retain();
    for (Node* child : snapshot)
        if (child->_parent == this) fn(child);
    for (Node* child : snapshot) child->release();
}

// ---- geometry ----

void Node::setPosition(const Vec2& position) {
    // An unchanged place, bit for bit, changes nothing (as with the turn below): the 2D
    // objects set theirs every frame, and most of them stand still.
    if (std::memcmp(&position, &_position, sizeof(Vec2)) == 0) return;
    _position = position;
    markTransformDirty();
}

void Node::setPosition3D(const Vec3& position) {
    _position = Vec2(position.x, position.y);
    _positionZ = position.z;
    markTransformDirty();
}

void Node::setPositionZ(float z) {
    _positionZ = z;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    // The anchor is a fraction of the size: (0.5, 0.5) on 100 by 40 gives (50, 20). setContentSize
    // computes the same product, so either may be set first.
    _anchorPointInPoints = Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _anchorPointInPoints = Vec2(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::changeScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    // Depth follows the horizontal factor here, whereas setScaleX leaves it alone.
    _scaleZ = scaleX;
    markTransformDirty();
}

void Node::setScaleX(float s) { _scaleX = s; markTransformDirty(); }
void Node::setScaleY(float s) { _scaleY = s; markTransformDirty(); }
void Node::setScaleZ(float s) { _scaleZ = s; markTransformDirty(); }

void Node::setRotation(float degrees) {
    // Keeps the x and y angles; after setRotationQuat they are first worked out from the
    // quaternion.
    const Vec3& current = Node::getRotation3D();
    setRotation3D(Vec3(current.x, current.y, degrees));
}

void Node::setRotation3D(const Vec3& degrees) {
    // The very angles the turn was made from change nothing: the 2D objects set their
    // angle every frame, and most of them never turn.
    if (_rotationFromAngles && std::memcmp(&degrees, &_rotation3D, sizeof(Vec3)) == 0) return;
    _rotation3D = degrees;
    // The angles are now the source, so getRotation3D returns exactly what was given instead of
    // converting back.
    _rotation3DStale = false;
    _rotationFromAngles = true;
    _rotationQuat = Quaternion::fromEulerDegrees(degrees);
    markTransformDirty();
}

const Vec3& Node::getRotation3D() const {
    if (_rotation3DStale) {
        _rotation3D = _rotationQuat.toEulerDegrees();
        _rotation3DStale = false;
    }
    return _rotation3D;
}

void Node::setRotationQuat(const Quaternion& q) {
    _rotationQuat = q;
    _rotation3DStale = true;
    // Angles read back from a quaternion could equal a later request bit for bit though the turn
    // was not made from them. The cleared flag makes setRotation3D rebuild it anyway.
    _rotationFromAngles = false;
    markTransformDirty();
}

const Mat4& Node::getNodeToParentTransform() const {
    if (_transformDirty) {
        Vec3 translation(_position.x, _position.y, _positionZ);
        // Cancels the anchor's offset subtracted below: with position 10 and an anchor 50 points
        // in, 60 - 50 = 10, so at scale 1 and without a turn the position places the lower-left
        // corner.
        if (_ignoreAnchorPointForPosition) translation += Vec3(_anchorPointInPoints.x, _anchorPointInPoints.y, 0.0f);
        Mat4::createRotation(_rotationQuat, &_transform);
        float* m = _transform.m;
        // Each axis column is multiplied by its own factor, so the scale applies before the turn.
        for (int i = 0; i < 3; ++i) {
            m[i] *= _scaleX;
            m[4 + i] *= _scaleY;
            m[8 + i] *= _scaleZ;
        }
        // Turn and scale about the anchor point.
        float ax = _anchorPointInPoints.x, ay = _anchorPointInPoints.y;
        // Chosen so that the anchor point lands on the translation. With translation (100, 100),
        // anchor (50, 20), scale 2 and no turn, this gives 100 - 2 * 50 = 0 and 100 - 2 * 20 = 60.
        m[12] = translation.x - (m[0] * ax + m[4] * ay);
        m[13] = translation.y - (m[1] * ax + m[5] * ay);
        m[14] = translation.z - (m[2] * ax + m[6] * ay);
        // Multiplied on the right, so it acts on the node's own points before the scale, turn and
        // move above.
        if (_hasAdditionalTransform) _transform = _transform * _additionalTransform;
        _transformDirty = false;
    }
    return _transform;
}

AffineTransform Node::getNodeToParentAffineTransform() const {
    return AffineTransform::fromMat4(getNodeToParentTransform());
}

AffineTransform Node::getNodeToWorldAffineTransform() const {
    return AffineTransform::fromMat4(getNodeToWorldTransform());
}

void Node::setAdditionalTransform(const AffineTransform& transform) {
    setAdditionalTransform(transform.toMat4());
}

void Node::clearAdditionalTransform() {
    setAdditionalTransform(Mat4::IDENTITY);
}

void Node::setAdditionalTransform(const Mat4& additional) {
    _additionalTransform = additional;
    // The flag spares the extra multiplication for nodes without an additional transform; clearing
    // passes the identity through here.
    _hasAdditionalTransform = !additional.isIdentity();
    markTransformDirty();
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 t = getNodeToParentTransform();
    // Each ancestor goes on the left, so a point passes through the node's own transform first and
    // the root's last.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    // The point is taken at z = 0 and the resulting z is dropped. The inverse is computed anew on
    // each call, so for many points fetch the matrix once.
    Vec3 p = getWorldToNodeTransform().transformPoint(Vec3(worldPoint.x, worldPoint.y, 0.0f));
    return {p.x, p.y};
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    Vec3 p = getNodeToWorldTransform().transformPoint(Vec3(nodePoint.x, nodePoint.y, 0.0f));
    return {p.x, p.y};
}

// The box is in the parent's coordinates. All four corners are needed because a turn changes which
// ones are outermost: 100 by 40 turned by 90 degrees gives a box 40 wide and 100 high.
Rect Node::getBoundingBox() const {
    const Mat4& t = getNodeToParentTransform();
    const Vec3 corners[4] = {t.transformPoint(Vec3(0, 0, 0)), t.transformPoint(Vec3(_contentSize.width, 0, 0)),
                             t.transformPoint(Vec3(0, _contentSize.height, 0)),
                             t.transformPoint(Vec3(_contentSize.width, _contentSize.height, 0))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// ---- appearance ----

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    uint8_t parentOpacity = 255;
    // Without a cascading parent the factor is 255, which leaves the node's own opacity unchanged.
    if (_parent && _parent->_cascadeOpacityEnabled) parentOpacity = _parent->_displayedOpacity;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Computed in int, then cut down: 128 under a parent at 128 gives 16384 / 255 = 64. The own
    // value stays in _realOpacity, so repeated updates do not add up.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacityEnabled)
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->_cascadeColorEnabled) parentColor = _parent->_displayedColor;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Works as for opacity, channel by channel: 200 under a parent's 51 gives 10200 / 255 = 40,
    // and white changes nothing.
    _displayedColor = Color3B(static_cast<uint8_t>(_realColor.r * parentColor.r / 255),
                              static_cast<uint8_t>(_realColor.g * parentColor.g / 255),
                              static_cast<uint8_t>(_realColor.b * parentColor.b / 255));
    if (_cascadeColorEnabled)
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    _cascadeOpacityEnabled = enabled;
    // Switching off hands the children 255, which brings back their own opacity; otherwise they
    // would keep the last dimmed value.
    for (Node* child : _children) child->updateDisplayedOpacity(enabled ? _displayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    _cascadeColorEnabled = enabled;
    for (Node* child : _children) child->updateDisplayedColor(enabled ? _displayedColor : Color3B::WHITE);
}

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    _cameraMask = mask;
    // Reaches the children present now. insertChild does not pass the mask on, so a child added
    // later keeps its own.
    if (applyChildren)
        for (Node* child : _children) child->setCameraMask(mask, true);
}

void Node::setUserObject(Ref* object) {
    // Retain before release, so that setting the object already held cannot free it.
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

// ---- scheduling ----

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

// The last argument starts the timer paused while the node is not running; onEnter resumes it.
void Node::scheduleUpdateWithPriority(int priority) { _scheduler->scheduleUpdate(this, priority, !_running); }

void Node::unscheduleUpdate() { _scheduler->unscheduleUpdate(this); }

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, CC_REPEAT_FOREVER, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, CC_REPEAT_FOREVER, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    _scheduler->schedule(selector, this, interval, repeat, delay, !_running);
}

// A repeat count of 0 means a single call, made once the delay has passed.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.0f, CC_REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, CC_REPEAT_FOREVER, 0.0f, key);
}

// The key names the callback for unschedule and isScheduled, since two std::function objects
// cannot be compared.
void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(SEL_SCHEDULE selector) { _scheduler->unschedule(selector, this); }

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { _scheduler->unscheduleAllForTarget(this); }

bool Node::isScheduled(SEL_SCHEDULE selector) const { return _scheduler->isScheduled(selector, this); }

bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, this); }

void Node::update(float) {}

// ---- actions ----

Action* Node::runAction(Action* action) {
    // An action given to a node that is not running waits, paused, until onEnter.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { _actionManager->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { _actionManager->removeAction(action); }
void Node::stopActionByTag(int tag) { _actionManager->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { _actionManager->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return _actionManager->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return _actionManager->getNumberOfRunningActionsInTarget(this); }

// Affects this node alone; its children go on unless they are paused too.
void Node::pause() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

// ---- lifecycle ----

void Node::onEnter() {
    // Set before the walk: a child added by another child's onEnter is then entered by
    // insertChild, and the walk's copy does not hold it, so it is entered once.
    _running = true;
    resume();
    forEachChildSafely([](Node* child) { child->onEnter(); });
}

void Node::onExit() {
    pause();
    // Cleared before the walk, so that a child added during it is not entered.
    _running = false;
    forEachChildSafely([](Node* child) { child->onExit(); });
}

// Drops actions and timers for the whole subtree. Event listeners are left in place; the
// destructor removes those.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildSafely([](Node* child) { child->cleanup(); });
}

// ---- drawing ----

bool Node::isVisitableByVisitingCamera() const {
    const Camera* camera = Camera::getVisitingCamera();
    // Outside a camera's pass every node counts as drawable. Otherwise one shared bit is enough:
    // flag 2 with mask 6 gives 2 and draws, with mask 5 it gives 0 and does not.
    return !camera || (static_cast<unsigned short>(camera->getCameraFlag()) & _cameraMask) != 0;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Hides the whole subtree, since the children are reached only through this call.
    if (!_visible) return;
    Mat4::multiply(parentTransform, getNodeToParentTransform(), &_modelViewTransform);
    uint32_t flags = parentFlags | FLAGS_TRANSFORM_DIRTY;
    // Decides only about the node's own drawing; the children are still visited and test their own
    // masks.
    bool drawSelf = isVisitableByVisitingCamera();

    // A leaf needs neither sorting nor an entry on the matrix stack.
    if (_children.empty()) {
        if (drawSelf) draw(renderer, _modelViewTransform, flags);
        return;
    }
    sortAllChildren();
    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    // Walk a retained copy: a child may remove itself or its siblings while drawn.
    std::vector<Node*>& stack = walkStack();
    // Positions are kept as indexes because a nested visit may grow the shared vector and move its
    // storage.
    const size_t begin = stack.size();
    for (Node* child : _children) {
        child->retain();
        stack.push_back(child);
    }
    const size_t end = stack.size();
    size_t i = begin;
    for (; i < end; ++i) {
        Node* child = stack[i];
        // Sorted children with negative z are drawn before the node, the others after it: z -1, 0,
        // 2 gives -1, the node, 0, 2.
        if (child->_localZOrder >= 0) break;
        // A child removed earlier in this walk is still retained but has lost this parent, so it
        // is skipped.
        if (child->_parent == this) child->visit(renderer, _modelViewTransform, flags);
    }
    if (drawSelf) draw(renderer, _modelViewTransform, flags);
    // Carries on from the child at which the first loop stopped.
    for (; i < end; ++i) {
        Node* child = stack[i];
        if (child->_parent == this) child->visit(renderer, _modelViewTransform, flags);
    }
    for (size_t k = begin; k < end; ++k) stack[k]->release();
    // Gives back only this walk's range; an outer walk's entries lie below begin. Nested visits
    // have already cut the stack back to end.
    stack.resize(begin);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Node::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    // A plain node has no picture of its own; with the hook enabled it only registers itself at
    // its global z.
    if (_drawHookEnabled) renderer->addDrawHook(this, _globalZOrder, transform);
}

}  // namespace cocos2d
