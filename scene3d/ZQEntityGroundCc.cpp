/*
 * Builds a textured quad and a static physics body for the floor, then keeps both in line with the
 * model, the node and the camera. Each update runs the base animation first, then works out how
 * much of the ground plane the camera sees and hands that to the shader, and last moves the body
 * to the node's new place. The shader program state is shared by the setters and may be null, in
 * which case they skip their uniforms while the body still works.
 */
#include "scene3d/ZQEntityGroundCc.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/2d/Camera.h"
#include "engine/3d/Material.h"
#include "engine/3d/Mesh.h"
#include "engine/math/Ray.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "model/ZQAttributeColor.h"
#include "model/ZQAttributePoint.h"
#include "model/ZQBaseAttribute.h"
#include "scene3d/ZQEntityCameraCc.h"
#include "scene3d/ZQLevelPathShapeCc.h"
#include "scene3d/ZQModelValues.h"
#include "scene3d/ZQScreenScene3D.h"
#include "scene3d/ZQShaderFactory.h"
#include "scene3d/ZQShadowmapPass.h"
#include "scene3d/physics/ZQDiscreteDynamicsWorld.h"
#include "schema/ZQAttributeSprite.h"
#include "schema/ZQModelCamera.h"
#include "schema/ZQModelEntityGround.h"
#include "schema/ZQModelSpriteContainer.h"

const float ZQEntityGroundCc::kQuadVertices[32] = {
    -1.0f, 0.0f, 1.0f,  0.0f, 1.0f, 0.0f, 0.0f, 0.0f,  //
    1.0f,  0.0f, 1.0f,  0.0f, 1.0f, 0.0f, 1.0f, 0.0f,  //
    -1.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f,  //
    1.0f,  0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f,
};
// Both triangles run counter-clockwise seen from above, so their faces point up the y axis like
// the stored normals.
const uint32_t ZQEntityGroundCc::kQuadIndices[6] = {0, 1, 3, 0, 3, 2};

namespace {

// Below this size a ray counts as parallel to the ground, which avoids dividing by almost zero.
constexpr float kEpsilon = 1.1920929e-7f;

bool isNoGround(const ZQModelEntityGround& model) { return model.groundType() == "kNoGround"; }

}  // namespace

// The result is autoreleased, so a caller that wants to keep it has to retain it or add it to a
// parent.
ZQEntityGroundCc* ZQEntityGroundCc::create(const std::shared_ptr<ZQModelEntityGround>& model,
                                           ZQScreenScene3D* scene) {
    auto* ground = new (std::nothrow) ZQEntityGroundCc(model, scene);
    if (!ground) return nullptr;
    ground->autorelease();
    return ground;
}

ZQEntityGroundCc::ZQEntityGroundCc(const std::shared_ptr<ZQModelEntityGround>& model, ZQScreenScene3D* scene)
    : ZQEntityCc(model, scene), m_groundModel(model) {
    // Replaces the model scale that the base constructor applied: the quad's corners at -1 and 1
    // land 50 scene units either side of the centre.
    setScaleX(kSceneUnitsPerUnit);
    setScaleY(kSceneUnitsPerUnit);
    setScaleZ(kSceneUnitsPerUnit);
    m_programState = createShaderProgramState(kShaderMaterialGround, scene, false, false);
    if (m_programState) {
        // Held for the entity's whole life, since later attribute edits and every update write
        // uniforms to it; the destructor gives it back.
        m_programState->retain();
        setColor();
        m_programState->setUniformInt("receiveShadows", 1);
        setSize();
        m_programState->setUniformInt("is2dMode", 0);
        m_programState->setUniformFloat("incandescence", 0.0f);
        m_programState->setUniformFloat("specularIntensity", 0.0f);
        m_programState->setUniformFloat("specularHardness", 0.0f);
        m_programState->setUniformVec2("textureScale",
                                       zqModelValue<ZQAttributePoint>(*model, "Texture Scale", cocos2d::Vec2(1, 1)));
        m_programState->setUniformVec2("textureOffset",
                                       zqModelValue<ZQAttributePoint>(*model, "Texture Offset", cocos2d::Vec2()));
    }
    const std::vector<float> vertices(std::begin(kQuadVertices), std::end(kQuadVertices));
    const cocos2d::Mesh::IndexArray indices(std::begin(kQuadIndices), std::end(kQuadIndices));
    // Eight floats make one vertex: three of position, three of normal and two of texture
    // coordinate.
    cocos2d::Mesh* mesh = cocos2d::Mesh::create(vertices, 8, indices, ZQLevelPathShapeCc::vertexAttributes());
    // Has to be set before createBody, which passes the address of m_owner on. m_owner is declared
    // before m_body, so it outlives the body when the members are destroyed.
    m_owner.entity = this;
    createBody();
    m_sprite = ZQAlwaysVisibleSprite3D::create();
    m_sprite->addMesh(mesh);
    m_sprite->setBlendFunc(cocos2d::BlendFunc::DISABLE);
    if (m_programState) m_sprite->setMaterial(cocos2d::Material::createWithGLStateProgram(m_programState));
    m_sprite->setGlobalZOrder(getGlobalZOrder());
    m_sprite->setLightMask(1);
    addChild(m_sprite);
    const auto* texture = dynamic_cast<ZQAttributeSprite*>(model->attribute("Texture"));
    // Comes after the sprite is created, because setTextureModel puts the texture on it.
    setTextureModel(texture ? texture->value() : nullptr);
    if (isNoGround(*model)) {
        setVisible(false);
    } else {
        setVisible(true);
        if (model->groundType() == "kNoTexture") setTextureModel(nullptr);
    }
}

ZQEntityGroundCc::~ZQEntityGroundCc() {
    if (m_programState) m_programState->release();
}

// Without a ground, a scene or a physics world no body is made, and placeBody then does nothing.
void ZQEntityGroundCc::createBody() {
    ZQScreenScene3D* scene = screenScene();
    if (isNoGround(*m_groundModel) || !scene || !scene->physicsWorld()) return;
    const float width = m_groundModel->width();
    const float length = m_groundModel->length();
    // One non-zero side is enough for a box; only 0 by 0 gives the unbounded plane. The box takes
    // half extents, so a width of 3 reaches 3 physics units, or 150 scene units, to each side of
    // the centre.
    btCollisionShape* shape = nullptr;
    if (length != 0.0f || width != 0.0f) shape = new btBoxShape(btVector3(width, 0.0f, length));
    else shape = new btStaticPlaneShape(btVector3(0.0f, 1.0f, 0.0f), 0.0f);
    m_body.create(scene->physicsWorld(), shape, this, btTransform::getIdentity(), &m_owner);
}

void ZQEntityGroundCc::placeBody() {
    btRigidBody* body = m_body.body();
    if (!body) return;
    btTransform transform;
    getWorldTransform(transform);
    // Called every step, so a ground that has not moved leaves its body untouched.
    if (transform == body->getWorldTransform()) return;
    body->setWorldTransform(transform);
}

void ZQEntityGroundCc::getWorldTransform(btTransform& transform) const {
    transform = zqbt::toBt(physicsTransform(false));
}

void ZQEntityGroundCc::setWorldTransform(const btTransform& transform) {
    setPosition3D(zqbt::fromBt(transform.getOrigin()) * zqbt::kSceneUnitsPerPhysicsUnit);
    setRotationQuat(zqbt::fromBt(transform.getRotation()));
}

void ZQEntityGroundCc::setSize() {
    if (!m_programState) return;
    m_programState->setUniformVec2("size", cocos2d::Vec2(m_groundModel->width(), m_groundModel->length()));
}

// Channels are stored from 0 to 255 and the shader gets them from 0 to 1: 51 becomes 0.2. Opaque
// white is the fallback colour.
void ZQEntityGroundCc::setColor() {
    if (!m_programState) return;
    const cocos2d::Color4F c = zqModelValue<ZQAttributeColor>(*m_groundModel, "Color", cocos2d::Color4F(255, 255, 255, 255));
    m_programState->setUniformVec4("diffuseColor", cocos2d::Vec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f));
}

// The ground type outranks the sprite: with "kNoTexture" even a valid sprite leaves hasTexture at
// 0. The model is stored either way.
void ZQEntityGroundCc::setTextureModel(const std::shared_ptr<ZQModelSpriteContainer>& model) {
    m_textureModel = model;
    const bool used = model && m_groundModel->groundType() != "kNoTexture";
    if (used) {
        if (cocos2d::Texture2D* texture = model->getTexture(0)) m_sprite->setTextureWithChildren(texture);
    }
    if (m_programState) m_programState->setUniformInt("hasTexture", used ? 1 : 0);
}

// The base handles the edit first, so the node already has its new position or rotation when
// placeBody reads it.
void ZQEntityGroundCc::attributeChanged(ZQBaseAttribute* attribute, int kind) {
    ZQEntityCc::attributeChanged(attribute, kind);
    if (!attribute) return;
    const std::string& name = attribute->name();
    if (name == "Position" || name == "Rotation") {
        placeBody();
    } else if (name == "Texture Scale" || name == "Texture Offset") {
        if (const auto* point = dynamic_cast<ZQAttributePoint*>(attribute))
            if (m_programState)
                m_programState->setUniformVec2(name == "Texture Scale" ? "textureScale" : "textureOffset",
                                               point->value());
    } else if (name == "Infinite" || name == "Length" || name == "Width") {
        setSize();
    } else if (name == "Color") {
        setColor();
    } else if (name == "Hidden" && isNoGround(*m_groundModel)) {
        // The base has just applied the model's hidden flag, which could show the node, so a
        // ground of type "kNoGround" is hidden again.
        setVisible(false);
    }
}

void ZQEntityGroundCc::update(float dt) {
    ZQEntityCc::update(dt);
    updateBorderCorners();
    // Whatever moved the drawn ground (an ancestor, a script), what rests on it follows.
    placeBody();
}

void ZQEntityGroundCc::visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) {
    const ZQBaseRenderPass* pass = screenScene() ? screenScene()->currentRenderPass() : nullptr;
    // The ground casts no shadow.
    if (pass && pass->typeId() == ZQShadowmapPass::staticTypeId()) return;
    ZQEntityCc::visit(renderer, parentTransform, parentFlags);
}

// Sends a ray through each corner of the screen, meets it with the ground plane and keeps the
// smallest and largest x and z of the four points. Without a camera or a program state the
// previous corners stay.
void ZQEntityGroundCc::updateBorderCorners() {
    const ZQEntityCameraCc* camera = screenScene() ? screenScene()->camera() : nullptr;
    if (!camera || !m_programState) return;
    const bool perspective = camera->cameraModel() && camera->cameraModel()->projection() == "kPerspective";
    const cocos2d::Mat4 world = getNodeToWorldTransform();
    cocos2d::Vec3 normal(0.0f, 1.0f, 0.0f);
    normal = getRotationQuat().rotate(normal);
    const cocos2d::Vec3 origin = world.getTranslation();
    const cocos2d::Mat4 inverse = world.getInversed();
    const float ndc[4][2] = {{-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};
    float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const cocos2d::Ray ray = camera->ndcRay(cocos2d::Vec2(ndc[i][0], ndc[i][1]));
        const float denominator = normal.dot(ray._direction);
        // Distance along the ray to the plane. With the ground at height 0 facing up, a ray
        // starting at height 100 with a y direction of -0.5 gives -100 / -0.5 = 200. A parallel
        // ray gives 0.
        float d = std::fabs(denominator) > kEpsilon ? normal.dot(origin - ray._origin) / denominator : 0.0f;
        if (std::fabs(d) <= kEpsilon) d = 0.0f;
        if (perspective) {
            // A plane behind the eye, parallel to the ray or too far away has no usable meeting
            // point, as when the horizon is in view, so the corner is pushed out to 50000 along
            // the ray.
            if (d > 50000.0f || d <= 0.0f) d = 50000.0f;
        } else {
            // Without perspective the plane may lie behind the ray's start, so negative distances
            // are valid and only their size is limited.
            d = std::min(100000.0f, std::max(-100000.0f, d));
        }
        cocos2d::Vec3 corner = ray._origin + ray._direction * d;
        inverse.transformVector(&corner);
        // The first corner sets the range. Starting from the zeros would draw 0 into it: corners
        // with x from 5 to 9 would give 0 to 9.
        if (i == 0) {
            minX = maxX = corner.x;
            minZ = maxZ = corner.z;
        } else {
            minX = std::min(minX, corner.x), maxX = std::max(maxX, corner.x);
            minZ = std::min(minZ, corner.z), maxZ = std::max(maxZ, corner.z);
        }
    }
    m_borderCorners = cocos2d::Vec4(minX, maxX, minZ, maxZ);
    m_programState->setUniformVec4("borderCorners", m_borderCorners);
    // Sent together with the corners, so that both uniforms describe the same camera position.
    m_programState->setUniformMat4("viewProjectionMatrix", camera->engineCamera()->getViewProjectionMatrix());
}
