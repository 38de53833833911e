#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace cocos2d {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

// Builds `static T* create()` for a class with a bool init(): new, init, autorelease.
#define CREATE_FUNC(__TYPE__)                     \
    static __TYPE__* create() {                   \
        __TYPE__* object = new __TYPE__();        \
        if (object->init()) {                     \
            object->autorelease();                \
            return object;                        \
        }                                         \
        delete object;                            \
        return nullptr;                           \
    }

// Camera flags a node's camera mask is tested against (one bit per camera group).
enum class CameraFlag : unsigned short {
    DEFAULT = 1,
    USER1 = 1 << 1,
    USER2 = 1 << 2,
    USER3 = 1 << 3,
    USER4 = 1 << 4,
    USER5 = 1 << 5,
    USER6 = 1 << 6,
    USER7 = 1 << 7,
    USER8 = 1 << 8,
};

// A node of the scene graph.
//
// Children are kept in drawing order: ascending local z, equal z in the order they were
// added. A node owns one reference to each child. Transforms: position (design units),
// anchor point (fraction of the content size), scale, rotation (degrees, clockwise in 2D;
// or a quaternion); the node-to-parent matrix is
//   translate(position) * rotate * scale * translate(-anchor in points).
// Scheduled callbacks, actions and scene-graph listeners of a node run only while it is
// in the running scene (between onEnter and onExit) and not paused.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    // Flags passed down a visit.
    static constexpr uint32_t FLAGS_TRANSFORM_DIRTY = 1;
    // Set below 3D nodes (sprite holders, billboards): what they draw is a 3D quad, depth
    // tested among the other 3D quads of the pass (see Renderer).
    static constexpr uint32_t FLAGS_RENDER_AS_3D = 2;

    CREATE_FUNC(Node)
    ~Node() override;
    virtual bool init();

    // Children
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    // Called with the new parent as a node joins it, and with null as it leaves.
    virtual void setParent(Node* parent) { _parent = parent; }
    // Walks up to the root; the scene when the root is one.
    Scene* getScene() const;

    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    // Puts children into drawing order; called before each walk.
    void sortAllChildren();

    // Order, identity
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    // Drawing order across the whole scene (per camera): lower first; equal values keep
    // the scene-graph order.
    virtual void setGlobalZOrder(float z) { _globalZOrder = z; }
    float getGlobalZOrder() const { return _globalZOrder; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // Geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    virtual void setPosition3D(const Vec3& position);
    virtual Vec3 getPosition3D() const { return {_position.x, _position.y, _positionZ}; }
    void setPositionZ(float z);
    float getPositionZ() const { return _positionZ; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    // When set, the position places the lower-left corner instead of the anchor point
    // (layers and scenes); rotation and scale still turn about the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setScale(float scale);
    // Unchanged, bit for bit, it changes nothing, as with the place: the 2D objects' images
    // set theirs every frame, and the check is inline so that they pay no call for it.
    void setScale(float scaleX, float scaleY) {
        const float scales[3] = {scaleX, scaleY, scaleX}, held[3] = {_scaleX, _scaleY, _scaleZ};
        if (std::memcmp(scales, held, sizeof(scales)) != 0) changeScale(scaleX, scaleY);
    }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    void setScaleZ(float s);
    // The uniform scale; meaningful when X and Y scale agree.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    float getScaleZ() const { return _scaleZ; }

    // 2D rotation in degrees, clockwise: the Z component of the 3D rotation.
    virtual void setRotation(float degrees);
    float getRotation() const { return Node::getRotation3D().z; }
    // Whether the node's turn was made from angles whose 2D rotation is `degrees`, bit for
    // bit: then setRotation(degrees) finds nothing to change in Node's own setRotation3D,
    // and a caller that sets its angle every frame may leave the call out.
    bool holdsRotationAngle(float degrees) const {
        return _rotationFromAngles && std::memcmp(&degrees, &_rotation3D.z, sizeof(float)) == 0;
    }
    // Euler angles in degrees, see Quaternion::fromEulerDegrees. After setRotationQuat they
    // are the angles of the new quaternion.
    virtual void setRotation3D(const Vec3& degrees);
    virtual const Vec3& getRotation3D() const;
    virtual void setRotationQuat(const Quaternion& q);
    const Quaternion& getRotationQuat() const { return _rotationQuat; }

    virtual const Mat4& getNodeToParentTransform() const;
    // Counts the changes of the node's transform (place, turn, scale, anchor, size): what
    // hangs on them alone may keep what it worked out from them while the count stays.
    uint32_t transformChanges() const { return _transformChanges; }
    // A transform applied in the node's own space after its position, rotation and scale
    // (node-to-parent = translate * rotate * scale * additional); identity clears it.
    void setAdditionalTransform(const Mat4& additional);
    const Mat4& getAdditionalTransform() const { return _additionalTransform; }
    Mat4 getNodeToWorldTransform() const;
    // The x-y parts of the two transforms above.
    AffineTransform getNodeToParentAffineTransform() const;
    AffineTransform getNodeToWorldAffineTransform() const;
    // The same in x-y: a node that keeps its place on screen under a new parent carries
    // it, with position 0, rotation 0 and scale 1 of its own.
    void setAdditionalTransform(const AffineTransform& transform);
    void clearAdditionalTransform();
    bool hasAdditionalTransform() const { return _hasAdditionalTransform; }
    Mat4 getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The content rectangle in the parent's coordinates.
    virtual Rect getBoundingBox() const;

    // Appearance
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    // When enabled, children's displayed opacity/colour is multiplied by this node's.
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // Cameras draw a node when (camera flag & mask) != 0. Default mask: CameraFlag::DEFAULT.
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
    unsigned short getCameraMask() const { return _cameraMask; }

    // A mark a layer above gives its own kinds of node, so that the walks over children of
    // every frame tell them apart without a dynamic_cast per child. 0 for any other node.
    unsigned char getFamily() const { return _family; }

    // Extra data: a retained object, and a raw pointer the node does not own.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    // Scheduling (see Scheduler for the timing rules)
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(SEL_SCHEDULE selector);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(SEL_SCHEDULE selector) const;
    bool isScheduled(const std::string& key) const;
    // Called every frame once scheduleUpdate was called.
    virtual void update(float delta);

    // Actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Holds (or releases) scheduled callbacks, actions and scene-graph listeners.
    virtual void pause();
    virtual void resume();

    // Lifecycle
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and callbacks of this node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // Drawing. A node with children loads its world transform as the Director's model-view
    // matrix while they are visited, so that code drawing among them reads its parent's
    // transform there.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    // Adds this node's drawing to the renderer. The default runs the hook below when it is
    // enabled.
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    // The drawing hook without arguments, for nodes that draw with GL programs and streamed
    // vertices (Renderer::drawStream) rather than quads. Once enabled, it runs inside a
    // custom command at the node's global z, with the Director's projection matrix set to
    // the pass's view-projection and its model-view matrix to the node's world transform;
    // it may push, change and pop the model-view matrix (GLProgram::setUniformsForBuiltins
    // reads the top).
    virtual void draw() {}
    void setDrawHookEnabled(bool enabled) { _drawHookEnabled = enabled; }
    bool isDrawHookEnabled() const { return _drawHookEnabled; }
    // The world transform computed by the last visit.
    const Mat4& getModelViewTransform() const { return _modelViewTransform; }

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

protected:
    Node();
    bool isVisitableByVisitingCamera() const;
    // Snapshot-safe iteration: fn sees the children present when the call began that are
    // still children when their turn comes.
    void forEachChildSafely(const std::function<void(Node*)>& fn);
    void markTransformDirty() {
        _transformDirty = true;
        ++_transformChanges;
    }
    // setScale(x, y) past its check that the scale is new.
    void changeScale(float scaleX, float scaleY);
    void setFamily(unsigned char family) { _family = family; }

    // The members are laid out by how often they are read. The walks of every frame over a
    // field's objects and their pictures (updates, visibility, opacity) read the first two
    // cache lines of each node, and with hundreds of nodes a frame each further line a node
    // spreads them over costs a read from memory. Hence the line of the object (with Ref's
    // own 16 bytes): tree, visibility, colour and family; then the line of its place, order
    // and the flags a visit reads; the transforms and everything else after them.
    Node* _parent = nullptr;
    std::vector<Node*> _children;
    bool _visible = true;
    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE;
    Color3B _displayedColor = Color3B::WHITE;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;
    unsigned char _family = 0;
    int _tag = INVALID_TAG;

    Vec2 _position;
    float _positionZ = 0.0f;
    float _scaleX = 1.0f, _scaleY = 1.0f, _scaleZ = 1.0f;
    // Worked out from the quaternion when first read after setRotationQuat: bodies and
    // skeletons set quaternions every frame, and few of them are ever asked for angles.
    mutable Vec3 _rotation3D;
    mutable bool _rotation3DStale = false;
    // The quaternion was made from _rotation3D as it stands (not the other way round).
    bool _rotationFromAngles = false;
    bool _reorderChildDirty = false;
    bool _ignoreAnchorPointForPosition = false;
    int _localZOrder = 0;
    float _globalZOrder = 0.0f;
    // What a visit reads besides the above, on the same line.
    unsigned short _cameraMask = static_cast<unsigned short>(CameraFlag::DEFAULT);
    bool _drawHookEnabled = false;
    mutable bool _transformDirty = true;
    uint32_t _transformChanges = 0;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    Quaternion _rotationQuat;
    mutable Mat4 _transform;
    Mat4 _additionalTransform;
    bool _hasAdditionalTransform = false;
    Mat4 _modelViewTransform;

    uint64_t _orderOfArrival = 0;
    std::string _name;
    Ref* _userObject = nullptr;
    void* _userData = nullptr;
    bool _running = false;

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, size_t index, bool cleanup);
};

}  // namespace cocos2d
