# Asset, placed-object and UI-object models and the helpers they share. Included from
# schema/CMakeLists.txt.
target_sources(zq_schema PRIVATE
  ZQModelAsset.cpp
  ZQModelAssetCharacter.cpp
  ZQModelAssetObstacle.cpp
  ZQModelAssetPowerup.cpp
  ZQModelCompound.cpp
  ZQModelLinker.cpp
  ZQModelObject.cpp
  ZQModelObjectAccelerometer.cpp
  ZQModelObjectAsset.cpp
  ZQModelObjectAssetCharacter.cpp
  ZQModelObjectAssetPowerup.cpp
  ZQModelObjectAssetUnit.cpp
  ZQModelObjectBackground.cpp
  ZQModelObjectButton.cpp
  ZQModelObjectButtonCharacterUnlock.cpp
  ZQModelObjectButtonFacebook.cpp
  ZQModelObjectButtonPowerup.cpp
  ZQModelObjectButtonPurchase.cpp
  ZQModelObjectButtonSoundControl.cpp
  ZQModelObjectButtonSwitch.cpp
  ZQModelObjectButtonUrl.cpp
  ZQModelObjectCharacterSelector.cpp
  ZQModelObjectEntityProxy.cpp
  ZQModelObjectEventObserver.cpp
  ZQModelObjectFlag.cpp
  ZQModelObjectGatekeeper.cpp
  ZQModelObjectGroup.cpp
  ZQModelObjectImage.cpp
  ZQModelObjectInstance.cpp
  ZQModelObjectLockButton.cpp
  ZQModelObjectLogic.cpp
  ZQModelObjectManipulator.cpp
  ZQModelPort.cpp
  ZQModelSubScene.cpp
)
