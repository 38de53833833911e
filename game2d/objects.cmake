# The 2D runtime objects that screens show, and the stand-ins of the 2D game field and
# the 3D scene screen. They are part of the shell library: screens build them, and they
# read the shell's stores.
target_sources(zq_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ZQDummyTexture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQFadeOutChildren.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQObjectTransform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQPObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQPObjectButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQPObjectButtonPowerup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQPObjectButtonPurchase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQPObjectImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQPObjectLoadingBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQPInputController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQPObjectText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQPScreenSceneStandIn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQScoreText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZQScreenScene3DStandIn.cpp
)
