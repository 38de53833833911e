# Screen, world, level-section, 3D scene and node-graph models, the 2D objects that go
# with them (mirrors, particles, paths, trails, teleports, screen jumps, swipe controls,
# lights, labels, unlockers) and the hooks through which they reach the services and
# screens above them. Included from schema/CMakeLists.txt.
target_sources(zq_schema PRIVATE
  ZQModelLevelSection.cpp
  ZQModelNode.cpp
  ZQModelObjectLabel.cpp
  ZQModelObjectLight.cpp
  ZQModelObjectMirror.cpp
  ZQModelObjectParticles.cpp
  ZQModelObjectParticlesEmitter.cpp
  ZQModelObjectPath.cpp
  ZQModelObjectScreenJump.cpp
  ZQModelObjectTeleport.cpp
  ZQModelObjectTrail.cpp
  ZQModelObjectUnlocker.cpp
  ZQModelRandomNode.cpp
  ZQModelScene.cpp
  ZQModelScreen.cpp
  ZQModelScreenScene.cpp
  ZQModelScreenStart.cpp
  ZQNavigationPorts.cpp
  ZQNode.cpp
  ZQNodeScene.cpp
  ZQNodeUIStart.cpp
  ZQSchemaHooks.cpp
)
