/*
 * Collects quads, meshes and custom drawing into a stack of passes, and draws a pass only when it
 * ends. The add methods append to the top pass and note whether global z ever falls; ending the
 * pass sorts if needed, uploads its quads once and walks them in batches, running custom commands
 * in between. 3D content is drawn where global z 0 begins. Nodes, meshes and program states are
 * retained by the pass until it is cleared. A target pass may be opened while another is being
 * collected or drawn, so backend state is set again after it.
 */
#include "engine/renderer/Renderer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/2d/Node.h"
#include "engine/3d/Material.h"
#include "engine/3d/Mesh.h"
#include "engine/3d/MeshSkin.h"
#include "engine/base/Director.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/null/NullRenderBackend.h"

namespace cocos2d {

// Starting with the null backend means _backend can be called without a null check.
Renderer::Renderer() : _backend(std::make_shared<NullRenderBackend>()) {}

Renderer::~Renderer() {
    while (_depth > 0) pop();
}

// A null backend brings back the null one. The quads uploaded earlier went to the previous
// backend, so they no longer count as uploaded.
void Renderer::setBackend(std::shared_ptr<RenderBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_shared<NullRenderBackend>();
    _uploaded = nullptr;
}

// ---- collecting ----

Renderer::Pass& Renderer::push(const Mat4& viewProjection) {
    // Popped passes stay in _passes, so their vectors keep their capacity for the next push. Each
    // pass is held through a pointer, so references to an outer pass stay valid when a nested push
    // makes _passes grow.
    if (_depth == _passes.size()) _passes.push_back(std::make_unique<Pass>());
    Pass& pass = *_passes[_depth++];
    clear(pass);
    pass.viewProjection = viewProjection;
    pass.queue3D.begin(viewProjection);
    pass.framebuffer = 0;
    pass.clears = false;
    return pass;
}

// Needs an open pass: callers check _depth first.
void Renderer::pop() {
    clear(*_passes[--_depth]);
}

// Gives back every reference the pass took, then empties its lists. It runs at both push and pop,
// which is harmless because the lists and depthOnly are already empty the second time.
void Renderer::clear(Pass& pass) {
    for (Custom& custom : pass.customs)
        if (custom.node) custom.node->release();
    for (GLProgramState* state : pass.states) state->release();
    for (MeshEntry& entry : pass.meshes) entry.mesh->release();
    pass.meshes.clear();
    pass.opaque.clear();
    pass.transparent.clear();
    pass.commands.clear();
    pass.quads.clear();
    pass.customs.clear();
    pass.states.clear();
    pass.queue3D.clear();
    pass.commands3D.clear();
    if (pass.depthOnly) pass.depthOnly->release();
    pass.depthOnly = nullptr;
    pass.needsSort = false;
    // Minus infinity lets the first global z of the pass, even a negative one, count as in order.
    pass.lastZ = -std::numeric_limits<float>::infinity();
    // The same Pass object is used again later, so a stale match here would make upload skip the
    // new quads.
    if (_uploaded == &pass) _uploaded = nullptr;
}

Renderer::Pass& Renderer::current() {
    // Drawing outside any pass goes to a pass of its own, dropped at the next frame.
    return _depth > 0 ? *_passes[_depth - 1] : push(Mat4::IDENTITY);
}

// Compares only with the previous z: 0, 0, 1 needs no sorting, while 0, 2, 1 does because 1
// follows 2.
void Renderer::note(Pass& pass, float globalZ) {
    if (globalZ < pass.lastZ) pass.needsSort = true;
    pass.lastZ = globalZ;
}

// The id is the state's position in pass.states plus one, which leaves 0 for the built-in program.
// The search runs from the newest state back, as neighbouring quads often share one. A state is
// retained once per pass, however many quads use it.
uint32_t Renderer::stateId(Pass& pass, GLProgramState* state) {
    if (!state) return 0;
    for (size_t i = pass.states.size(); i-- > 0;)
        if (pass.states[i] == state) return static_cast<uint32_t>(i + 1);
    state->retain();
    pass.states.push_back(state);
    return static_cast<uint32_t>(pass.states.size());
}

// Passes left open are dropped undrawn before the counters restart.
void Renderer::beginFrame(const Rect& viewport, const Color4F& clearColor) {
    while (_depth > 0) pop();
    _batches = 0;
    _drawnQuads = 0;
    _uploaded = nullptr;
    _backend->beginFrame(viewport, clearColor);
}

void Renderer::beginPass(const Mat4& viewProjection) {
    push(viewProjection);
    _backend->setViewProjection(viewProjection);
}

void Renderer::addQuad(float globalZOrder, const Texture2D* texture, const BlendFunc& blend,
                       const V3F_C4B_T2F_Quad& quad, GLProgramState* state) {
    Pass& pass = current();
    note(pass, globalZOrder);
    pass.commands.push_back({globalZOrder, texture ? texture->getName() : 0u, blend, stateId(pass, state),
                             static_cast<uint32_t>(pass.quads.size()), 1});
    pass.quads.push_back(quad);
}

// In 3D the global z is ignored and note is not called, so these quads never cause the 2D commands
// to be sorted.
void Renderer::addQuad3D(float globalZOrder, const Texture2D* texture, const BlendFunc& blend,
                         const V3F_C4B_T2F_Quad& quad, GLProgramState* state) {
    if (_2DOnly) {
        addQuad(globalZOrder, texture, blend, quad, state);
        return;
    }
    Pass& pass = current();
    pass.queue3D.add(texture, blend, stateId(pass, state), quad);
}

// The returned pointer leads into pass.quads and holds only until more quads are added to the
// pass, which may move the storage. A count of 0 adds no command and gives null.
V3F_C4B_T2F_Quad* Renderer::addQuads(float globalZOrder, const Texture2D* texture, const BlendFunc& blend,
                                     size_t count, GLProgramState* state) {
    Pass& pass = current();
    if (count == 0) return nullptr;
    note(pass, globalZOrder);
    const size_t first = pass.quads.size();
    pass.commands.push_back({globalZOrder, texture ? texture->getName() : 0u, blend, stateId(pass, state),
                             static_cast<uint32_t>(first), static_cast<uint32_t>(count)});
    pass.quads.resize(first + count);
    return pass.quads.data() + first;
}

void Renderer::addCommand(CustomCommand* command) {
    if (!command) return;
    Pass& pass = current();
    note(pass, command->getGlobalOrder());
    // Both counts record how much was added before this command: the command count places it when
    // no sorting is needed, the quad count when it is. The command is not retained, so it must
    // live until the pass has been drawn.
    pass.customs.push_back({command->getGlobalOrder(), static_cast<uint32_t>(pass.commands.size()),
                            static_cast<uint32_t>(pass.quads.size()), command, nullptr, command->getModelView()});
}

void Renderer::addMesh(Mesh* mesh, float globalZOrder, const Mat4& transform, bool in2D, bool forceDepthWrite,
                       bool cullFace) {
    if (!mesh) return;
    Pass& pass = current();
    in2D = in2D || _2DOnly;
    Vec3 centre = mesh->getAABB().getCenter();
    transform.transformPoint(&centre);
    const Vec4 clip = pass.viewProjection.transformVector(Vec4(centre.x, centre.y, centre.z, 1.0f));
    const float depth = clip.w != 0.0f ? clip.z / clip.w : clip.z;
    mesh->retain();
    const size_t index = pass.meshes.size();
    // Other lists refer to this entry by index, since pass.meshes may move its storage as it
    // grows.
    pass.meshes.push_back({mesh, transform, depth, in2D, forceDepthWrite, cullFace, {}});
    // The palette is fetched when the mesh is added, not when it is drawn.
    if (MeshSkin* skin = mesh->getSkin()) pass.meshes.back().palette = skin->getMatrixPalette();
    // A mesh in 2D takes its turn among the quads by global z, as a custom command does. The
    // others ignore global z and are ordered by draw3D.
    if (in2D) {
        note(pass, globalZOrder);
        Custom custom{globalZOrder, static_cast<uint32_t>(pass.commands.size()),
                      static_cast<uint32_t>(pass.quads.size()), nullptr, nullptr, transform};
        custom.mesh = static_cast<int>(index);
        pass.customs.push_back(custom);
    } else if (mesh->isTransparent()) {
        pass.transparent.push_back(index);
    } else {
        pass.opaque.push_back(index);
    }
}

void Renderer::addDrawHook(Node* node, float globalZOrder, const Mat4& modelView) {
    if (!node) return;
    Pass& pass = current();
    note(pass, globalZOrder);
    // Keeps the node alive until the pass is cleared, even if it leaves the scene before its draw
    // hook runs.
    node->retain();
    pass.customs.push_back({globalZOrder, static_cast<uint32_t>(pass.commands.size()),
                            static_cast<uint32_t>(pass.quads.size()), nullptr, node, modelView});
}

void Renderer::endPass() {
    if (_depth == 0) return;
    draw(*_passes[_depth - 1]);
    pop();
}

void Renderer::endFrame() {
    while (_depth > 0) pop();
    _backend->endFrame();
    // Copies the totals, so that the finished frame's counts stay readable while the next frame
    // counts from 0.
    _lastBatches = _batches;
    _lastQuads = _drawnQuads;
}

// Only records the target; the backend hears of it in endTargetPass. Until then an outer pass can
// go on being collected, and the real view-projection need not be known. The clear colour is
// copied because the caller's pointer may not last that long.
void Renderer::beginTargetPass(FramebufferHandle framebuffer, int width, int height, const Color4F* clearColor) {
    Pass& pass = push(Mat4::IDENTITY);
    pass.framebuffer = framebuffer;
    pass.width = width;
    pass.height = height;
    pass.clears = clearColor != nullptr;
    if (clearColor) pass.clearColor = *clearColor;
}

void Renderer::beginDepthTargetPass(FramebufferHandle framebuffer, int width, int height,
                                    GLProgramState* depthState) {
    beginTargetPass(framebuffer, width, height, nullptr);
    Pass& pass = current();
    // Retained after the push, which clears depthOnly; clear releases it again. With a null state
    // the pass is drawn like any other target pass.
    if (depthState) depthState->retain();
    pass.depthOnly = depthState;
}

void Renderer::endTargetPass(const Mat4& viewProjection) {
    if (_depth == 0) return;
    Pass& pass = *_passes[_depth - 1];
    pass.viewProjection = viewProjection;
    _backend->beginTarget(pass.framebuffer, pass.width, pass.height, pass.clears ? &pass.clearColor : nullptr);
    _backend->setViewProjection(viewProjection);
    // A depth pass draws only opaque 3D meshes that cast shadows; its quads, custom commands and
    // transparent meshes are left out.
    if (pass.depthOnly) {
        _backend->clearDepth();
        for (size_t index : pass.opaque)
            if (pass.meshes[index].mesh->castsShadow()) drawMesh(pass, pass.meshes[index]);
    } else {
        draw(pass);
    }
    _backend->endTarget();
    pop();
    // The backend holds one view-projection at a time, so the enclosing pass gets its own back.
    if (_depth > 0) _backend->setViewProjection(_passes[_depth - 1]->viewProjection);
}

// ---- drawing ----

void Renderer::order(Pass& pass) {
    pass.customPlaces.clear();
    if (!pass.needsSort) {
        // Nothing was added out of order, so the number of commands added before each custom
        // command is already its place.
        for (const Custom& custom : pass.customs) pass.customPlaces.push_back(custom.afterCommands);
        return;
    }
    std::stable_sort(pass.commands.begin(), pass.commands.end(),
                     [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; });
    std::stable_sort(pass.customs.begin(), pass.customs.end(),
                     [](const Custom& a, const Custom& b) { return a.globalZ < b.globalZ; });
    // A custom command goes after the quads of lower z and those of its z added before it;
    // quads of one z keep their order of adding, so their first quads rise.
    for (const Custom& custom : pass.customs) {
        // Works on the sorted commands while c.quad still holds the position from adding, so it
        // must come before the renumbering below. Example: quads of z 0, 2, 0 at positions 0, 1,
        // 2, then a custom command of z 0 with afterQuads 3. The sorted positions are 0, 2, 1; the
        // first two pass the test, the one of z 2 fails, and the place is 2.
        auto place = std::partition_point(pass.commands.begin(), pass.commands.end(), [&custom](const Command& c) {
            return c.globalZ < custom.globalZ || (c.globalZ == custom.globalZ && c.quad < custom.afterQuads);
        });
        pass.customPlaces.push_back(static_cast<size_t>(place - pass.commands.begin()));
    }
    // Quads in drawing order, so that every batch is one run of the uploaded quads.
    pass.ordered.resize(pass.quads.size());
    uint32_t next = 0;
    for (Command& command : pass.commands) {
        if (command.count == 1) {
            pass.ordered[next] = pass.quads[command.quad];
        } else {
            std::memcpy(&pass.ordered[next], &pass.quads[command.quad], command.count * sizeof(V3F_C4B_T2F_Quad));
        }
        // Points the command at its new position. In the example above, positions 0, 2, 1 become
        // 0, 1, 2.
        command.quad = next;
        next += command.count;
    }
    // Swapping avoids a copy and leaves the old storage in pass.ordered for the next sort.
    pass.quads.swap(pass.ordered);
}

void Renderer::upload(Pass& pass) {
    // Drawing a nested target pass may replace the backend's quads and change _uploaded, in which
    // case the outer pass sends its quads again before its next batch.
    if (_uploaded == &pass || pass.quads.empty()) return;
    _backend->setQuads(pass.quads.data(), pass.quads.size());
    _uploaded = &pass;
}

void Renderer::draw(Pass& pass) {
    if (pass.commands.empty() && pass.customs.empty() && !has3D(pass)) return;
    order(pass);
    if (!has3D(pass)) {
        size_t begin = 0;
        for (size_t k = 0; k < pass.customs.size(); ++k) {
            drawBatches(pass, pass.commands, begin, pass.customPlaces[k]);
            runCustom(pass, pass.customs[k]);
            // The custom command's place is also where the next run of quads starts; two commands
            // at one place leave an empty run, which drawBatches ignores.
            begin = pass.customPlaces[k];
        }
        drawBatches(pass, pass.commands, begin, pass.commands.size());
        return;
    }
    // Must follow order, which rearranges only the quads that pass.commands covers.
    prepare3D(pass);
    // The 3D quads go where global z 0 begins: after the quads and custom commands below it.
    const auto zero = std::partition_point(pass.commands.begin(), pass.commands.end(),
                                           [](const Command& c) { return c.globalZ < 0.0f; });
    // Quads of z -1, 0 and 1 give a split of 1: the first is drawn, then the 3D content, then the
    // other two.
    const size_t split = static_cast<size_t>(zero - pass.commands.begin());
    bool drawn3D = false;
    size_t begin = 0;
    auto draw3DNow = [&] {
        drawBatches(pass, pass.commands, begin, split);
        begin = std::max(begin, split);
        draw3D(pass);
        drawn3D = true;
    };
    for (size_t k = 0; k < pass.customs.size(); ++k) {
        // Customs are in rising z, so the first one at 0 or above is the moment to draw the 3D
        // content; later ones find it done.
        if (!drawn3D && pass.customs[k].globalZ >= 0.0f) draw3DNow();
        drawBatches(pass, pass.commands, begin, pass.customPlaces[k]);
        runCustom(pass, pass.customs[k]);
        begin = std::max(begin, pass.customPlaces[k]);
    }
    // Reached when no custom command has a z of 0 or more.
    if (!drawn3D) draw3DNow();
    drawBatches(pass, pass.commands, begin, pass.commands.size());
}

// The 3D quads farthest first, after the pass's 2D quads: one upload holds both.
void Renderer::prepare3D(Pass& pass) {
    const std::vector<RenderQueue3D::Entry>& entries = pass.queue3D.ordered();
    const uint32_t first = static_cast<uint32_t>(pass.quads.size());
    pass.commands3D.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        pass.quads.push_back(entries[i].quad);
        // With five 2D quads and two 3D ones, the 3D commands point at quads 5 and 6. The commands
        // are already in drawing order, so their z of 0 is not used for sorting.
        pass.commands3D.push_back(
            {0.0f, entries[i].texture, entries[i].blend, entries[i].state, first + static_cast<uint32_t>(i), 1});
    }
    // The quads have grown, so an earlier upload of this pass would lack the new ones.
    if (_uploaded == &pass) _uploaded = nullptr;
}

// Opaque meshes come first and fill the depth buffer, then the quads are tested against it, and
// transparent meshes come last so that they blend over both.
void Renderer::draw3D(Pass& pass) {
    _backend->clearDepth();
    for (size_t index : pass.opaque) drawMesh(pass, pass.meshes[index]);
    if (!pass.commands3D.empty()) {
        _backend->beginDepthTested();
        drawBatches(pass, pass.commands3D, 0, pass.commands3D.size());
        _backend->endDepthTested();
    }
    // Sorts the indices and leaves pass.meshes alone, because custom commands refer to its entries
    // by index too.
    std::stable_sort(pass.transparent.begin(), pass.transparent.end(),
                     [&pass](size_t a, size_t b) { return pass.meshes[a].depth > pass.meshes[b].depth; });
    for (size_t index : pass.transparent) drawMesh(pass, pass.meshes[index]);
}

void Renderer::drawMesh(Pass& pass, const MeshEntry& entry) {
    Mesh* mesh = entry.mesh;
    MeshDraw draw;
    // A mesh without a material, or one that prepare turns down, is skipped and counts no batch.
    if (!mesh->getMaterial() || !mesh->prepare(_backend, &draw)) return;
    // The pass's own depth state stands in for all the material's passes, so the mesh is drawn
    // once, with both faces and no blending.
    if (pass.depthOnly) {
        GLProgram* program = pass.depthOnly->getGLProgram();
        program->use();
        program->setBuiltinMatrices(pass.viewProjection, entry.transform);
        pass.depthOnly->applyUniforms();
        draw.depthTest = draw.depthWrite = true;
        draw.cullFace = false;
        draw.blend = BlendFunc::DISABLE;
        _backend->drawMesh(draw);
        ++_batches;
        return;
    }
    // The qualified name is needed because Renderer::Pass hides the material's Pass here. Each
    // material pass with a linked program makes one draw and one batch.
    for (cocos2d::Pass* materialPass : mesh->getMaterial()->getTechnique()->getPasses()) {
        GLProgramState* state = materialPass->getGLProgramState();
        if (!state || !state->getGLProgram()->isLinked()) continue;
        GLProgram* program = state->getGLProgram();
        program->use();
        program->setBuiltinMatrices(pass.viewProjection, entry.transform);
        _backend->bindTexture(0, mesh->getTexture() ? mesh->getTexture()->getName() : 0u);
        // The mesh's palette and own material are applied after the stored values, so they win
        // where the names are the same.
        state->applyUniforms();
        applyPalette(program, entry.palette);
        applyOwnMaterial(program, *mesh);
        const StateBlock& block = materialPass->getStateBlock();
        draw.depthTest = !entry.in2D && block.depthTest;
        // An opaque 3D mesh writes depth if its state block or forceDepthWrite asks for it; a
        // transparent one does not, even when forced, so it cannot hide what is drawn after it.
        draw.depthWrite = !entry.in2D && !mesh->isTransparent() && (block.depthWrite || entry.forceDepthWrite);
        draw.cullFace = entry.cullFace && block.cullFace;
        draw.blend = mesh->getBlendFunc();
        _backend->drawMesh(draw);
        ++_batches;
    }
}

void Renderer::applyPalette(GLProgram* program, const std::vector<Vec4>& palette) {
    const int bonesLocation = program->getUniformLocation(MeshSkin::kPaletteBonesUniform);
    if (bonesLocation < 0) return;
    // The division drops an incomplete last bone, and the minimum keeps the count within
    // kMaxProgramBones.
    const size_t bones = std::min(palette.size() / MeshSkin::kPaletteRowsPerBone,
                                  static_cast<size_t>(MeshSkin::kMaxProgramBones));
    // The count is sent even when it is 0, since the program would otherwise keep the count of the
    // last skinned mesh it drew.
    program->setUniformLocationWith1i(bonesLocation, static_cast<int>(bones));
    const int location = program->getUniformLocation(MeshSkin::kPaletteUniform);
    // Also keeps palette[0] below from being read on an empty palette.
    if (bones == 0 || location < 0) return;
    program->setUniformLocationWith4fv(location, &palette[0].x,
                                       static_cast<int>(bones * MeshSkin::kPaletteRowsPerBone));
}

// Each uniform is looked up separately, so a program may use either one, both or neither.
void Renderer::applyOwnMaterial(GLProgram* program, const Mesh& mesh) {
    const int color = program->getUniformLocation(Mesh::kOwnColorUniform);
    if (color >= 0) {
        const Vec3& c = mesh.getOwnColor();
        program->setUniformLocationWith3f(color, c.x, c.y, c.z);
    }
    const int texture = program->getUniformLocation(Mesh::kOwnTextureUniform);
    if (texture >= 0) program->setUniformLocationWith1i(texture, mesh.drawsOwnTexture() ? 1 : 0);
}

void Renderer::drawBatches(Pass& pass, const std::vector<Command>& commands, size_t from, size_t to) {
    if (from >= to) return;
    upload(pass);
    size_t begin = from;
    for (size_t i = from + 1; i <= to; ++i) {
        const Command& first = commands[begin];
        // The end test comes first, so commands[to] is not read. With textures A, A, B in 0 to 3,
        // i = 2 draws the first two commands and i = 3 draws the last. Two states of one program
        // also break a batch, as their uniform values may differ.
        const bool breaks = i == to || commands[i].texture != first.texture || commands[i].blend != first.blend ||
                            commands[i].state != first.state;
        if (!breaks) continue;
        const Command& last = commands[i - 1];
        // Relies on the commands of a batch covering consecutive quads. A command at quad 4 with
        // one quad and the next at 5 with three give 5 + 3 - 4 = 4 quads.
        const size_t quadCount = last.quad + last.count - first.quad;
        uint32_t program = 0;
        if (first.state) {
            // Quads are in world space: the view-projection is all the transform there is.
            GLProgramState* state = pass.states[first.state - 1];
            GLProgram* glProgram = state->getGLProgram();
            glProgram->use();
            glProgram->setBuiltinMatrices(pass.viewProjection, Mat4::IDENTITY);
            state->applyUniforms();
            program = glProgram->getProgram();
        }
        _backend->drawQuads(first.texture, first.blend, program, first.quad, quadCount);
        ++_batches;
        _drawnQuads += static_cast<unsigned int>(quadCount);
        begin = i;
    }
}

// Puts the pass's projection and the command's model view on the Director's stacks, where
// GLProgramState::apply finds the projection, and takes both off again afterwards.
void Renderer::runCustom(Pass& pass, Custom& custom) {
    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, pass.viewProjection);
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, custom.modelView);
    // Gives custom drawing a known blend to start from, whatever the batch before it used.
    _backend->setBlend(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    if (custom.mesh >= 0) {
        drawMesh(pass, pass.meshes[static_cast<size_t>(custom.mesh)]);
    } else if (custom.node) {
        custom.node->draw();
    } else if (custom.command->func) {
        custom.command->func();
    }
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    // The command may have used GL directly, or drawn a pass of its own into a target.
    _backend->invalidateState();
    _backend->setViewProjection(pass.viewProjection);
}

// A null texture binds handle 0, which samples plain white.
void Renderer::bindTexture(const Texture2D* texture, unsigned unit) {
    _backend->bindTexture(unit, texture ? texture->getName() : 0u);
}

void Renderer::setBlendFunc(const BlendFunc& blend) { _backend->setBlend(blend); }

// Streamed draws go straight to the backend and are not added to the batch count.
void Renderer::drawStream(PrimitiveType mode, const StreamAttribute* attributes, size_t attributeCount,
                          size_t vertexCount) {
    _backend->drawStream(mode, attributes, attributeCount, vertexCount);
}

}  // namespace cocos2d
