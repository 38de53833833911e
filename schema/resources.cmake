# Resource models (fonts, sounds, sprites, atlases, sprite containers, 2D animations,
# meshes, keyframe animations, skeletons, collision shapes) and the helpers they share.
# Included from schema/CMakeLists.txt.
target_sources(zq_schema PRIVATE
  ZQModelAnimation.cpp
  ZQModelAtlas.cpp
  ZQModelCircle.cpp
  ZQModelFont.cpp
  ZQModelKeyframeAnimation.cpp
  ZQModelMesh.cpp
  ZQModelPolygon.cpp
  ZQModelSkeleton.cpp
  ZQModelSprite.cpp
  ZQModelSpriteContainer.cpp
  ZQResourcePath.cpp
)
