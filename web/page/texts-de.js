'use strict';

// The page's own texts in German, by the keys of the English table.
texts.de = {
  verdictRenamed: 'Umbenannt: Das Flag-Feld lautet jetzt PS2FLBF.',
  verdictRenamedInPlace: 'Direkt umbenannt (der Browser hat die Datei durch eine umbenannte Kopie ersetzt): Das '
    + 'Flag-Feld lautet jetzt PS2FLBF. Eine Änderung, die ein anderes Programm an der Datei vornahm, während die '
    + 'Kopie eingesetzt wurde, ginge verloren; wo andere Programme in die Datei schreiben könnten, nehmen Sie den '
    + 'Befehl objtweak, der die Datei sperrt.',
  verdictRenamedBefore: 'Bereits umbenannt: Das Flag-Feld lautet schon PS2FLBF, daher wurde nichts geändert.',
  verdictDataError: 'Nicht umbenannt: Das Flag-Feld lautet weder PS2FLAG noch PS2FLBF. Nichts wurde geändert.',
  verdictShortFile: 'Nicht umbenannt: Die Datei endet vor dem Ende des Flag-Felds. Nichts wurde geändert.',
  verdictChanged: 'Nicht umbenannt: Der Browser konnte die Datei nicht lesen; sie wurde seit der Auswahl geändert '
    + 'oder entfernt. Nichts wurde geändert. Wählen Sie sie erneut.',
  verdictCannotOpen: 'Nicht umbenannt: Die Datei ließ sich nicht öffnen. Nichts wurde geändert.',
  verdictNotAllowed: 'Nicht umbenannt: Die Seite durfte nicht in die Datei schreiben. Nichts wurde geändert.',
  verdictNotWritable: 'Nicht umbenannt: Der Browser ließ die Seite nicht in die Datei schreiben; sie oder ihr '
    + 'Ordner ist vielleicht schreibgeschützt. Nichts wurde geändert.',
  verdictNotWritten: 'Nicht umbenannt: Der Browser konnte die umbenannte Kopie nicht schreiben, daher blieb die '
    + 'Datei unverändert.',
  verdictChangedBeforeWrite: 'Nicht umbenannt: Die Datei wurde seit ihrem Lauf geändert oder entfernt, daher '
    + 'wurde nichts geschrieben. Nichts wurde geändert. Wählen Sie sie erneut.',
  verdictNotConfirmed: 'Nicht bestätigt: Der Browser konnte die umbenannte Kopie nicht an die Stelle der Datei '
    + 'setzen; die Datei wurde vielleicht geändert, vielleicht nicht. Eine Datei daneben, deren Name auf .crswap '
    + 'endet, ist die unfertige Kopie des Browsers und kann gelöscht werden.',
  verdictChangedDuringSwap: 'Nicht bestätigt: Ein anderes Programm hat die Datei geändert, während der Browser die '
    + 'umbenannte Kopie an ihre Stelle setzte.',
  verdictNotFinished: 'Nicht umbenannt: Der Befehl wurde nicht beendet. Nichts wurde geändert.',
  verdictNotSaved: 'Nicht gespeichert: Die Datei wurde seit der Auswahl geändert oder entfernt, daher ließ sich '
    + 'die umbenannte Kopie nicht anlegen. Ihre Datei wurde nicht geändert. Wählen Sie sie erneut.',
  verdictOther: 'Nicht umbenannt: Siehe die Meldung des Befehls.',
  nowHolds: ' Sie hat jetzt {bytes}, mit {field}.',
  bytes: { one: '{count} Byte', other: '{count} Bytes' },
  noWholeField: 'keinem ganzen Flag-Feld',
  theField: 'dem Flag-Feld {field}',
  unreadable: ' Sie lässt sich nicht mehr lesen.',

  kindRenamed: 'umbenannt',
  kindRenamedBefore: 'bereits umbenannt',
  kindNotRenamed: 'nicht umbenannt',
  kindNotConfirmed: 'nicht bestätigt',
  headingRenamedInPlace: 'direkt umbenannt',
  headingNotSaved: 'nicht gespeichert',
  headingChangedDuringSwap: 'von einem anderen Programm geändert',
  heading: '{name}: {verdict}',
  status: 'Exit-Status {status}',
  noStatus: 'Kein Exit-Status',
  printed: 'Ausgabe des Befehls',

  files: { one: '{count} Datei', other: '{count} Dateien' },
  kindCount: '{count} {kind}',
  filesByKind: '{files} ({kinds})',
  finished: 'Fertig: {files}',
  progress: '{done} von {files}',
  listSeparator: ', ',

  save: '{name} umbenannt speichern',
  nothingSavedOf: 'Von {name} wurde nichts gespeichert.',
  notAsked: 'Nichts gespeichert: Der Browser fragte nicht, wo {name} gespeichert werden soll.',
  tooLargeToHold: 'Nicht gespeichert: {name} ist größer als {most}, das Höchste, was diese Seite für einen '
    + 'Download hält. Speichern Sie es in Chrome oder Edge, oder benennen Sie es mit dem Befehl objtweak um.',
  beingSaved: '{name} wird vom Browser gespeichert.',
  savedAs: 'Gespeichert als {name}.',
  couldNotWrite: 'Von {name} wurde nichts gespeichert: Der Browser konnte {file} nicht schreiben.',
  heldMost: '1 GiB',

  leftOut: ' {what}: {names}.',
  changedAfterRun: 'Nicht gespeichert, da nach ihrem Lauf geändert oder entfernt',
  nothingSaved: 'Nichts wurde gespeichert.{notes}',
  nothingSavedOfZip: 'Von {name} wurde nichts gespeichert.{notes}',
  changedInZip: 'Nichts gespeichert: {name} wurde geändert oder entfernt, während es in {file} gespeichert wurde. '
    + 'Wählen Sie es erneut und speichern Sie noch einmal.',
  savedInZip: {
    one: '{count} umbenannte Datei in {file} gespeichert.{notes}',
    other: '{count} umbenannte Dateien in {file} gespeichert.{notes}',
  },
  zipCouldNotWrite: 'Nichts gespeichert: Der Browser konnte {file} nicht schreiben.',
  zipBeingSaved: {
    one: '{file} wird vom Browser gespeichert: {count} umbenannte Datei.{notes}',
    other: '{file} wird vom Browser gespeichert: {count} umbenannte Dateien.{notes}',
  },
  zipTooLarge: 'Nichts gespeichert: Die Dateien sind zu groß für eine .zip, die höchstens 4 GiB und 65.535 '
    + 'Dateien fasst. Speichern Sie sie in einen Ordner oder einzeln.',
  eachTooLarge: 'Nicht gespeichert, da jede größer ist als {most}, das Höchste, was diese Seite für einen '
    + 'Download hält; speichern Sie sie in Chrome oder Edge, oder benennen Sie sie mit dem Befehl objtweak um',
  inParts: 'Die umbenannten Dateien sind zusammen größer als {most}, das Höchste, was diese Seite für eine .zip '
    + 'hält: Speichern Sie sie als {count} .zip-Dateien, eine nach der anderen.{notes}',
  partName: 'renamed-{number}.zip',
  savePart: { one: '{name} speichern ({count} Datei)', other: '{name} speichern ({count} Dateien)' },
  folderUnread: 'Nichts gespeichert: Der Browser konnte den Ordner {name} nicht lesen.',
  replace: '{name} ist in diesem Ordner schon vorhanden. Durch die umbenannte Kopie ersetzen?',
  numbered: 'Nummeriert, da eine andere umbenannte Datei den Namen hatte',
  kept: 'Belassen, nicht ersetzt',
  notWrittenThere: 'Nicht gespeichert, da der Browser sie nicht schreiben konnte',
  savedInFolder: {
    one: '{count} umbenannte Datei im Ordner {name} gespeichert.{notes}',
    other: '{count} umbenannte Dateien im Ordner {name} gespeichert.{notes}',
  },

  pageTitle: 'objtweak: das Feld PS2FLAG von Objektmodulen umbenennen',
  about: 'Benennt das Flag-Feld von Objektmodul-Dateien von PS2FLAG in PS2FLBF um, genau wie der Befehl '
    + '{command}. Ihre Dateien bleiben auf diesem Rechner: Die Seite liest nur das Feld und sendet nichts.',
  languageLabel: 'Sprache',
  languageOfBrowser: 'Die des Browsers ({language})',
  chooseHeading: 'Moduldateien wählen',
  filesLabel: 'Umzubenennende Moduldateien (jede umbenannte Kopie wird als eigene Datei gespeichert):',
  pickInPlace: 'Dateien zum direkten Umbenennen wählen\u2026',
  inPlaceNote: 'Der Browser fragt, bevor er die Seite in sie schreiben lässt. Direkt schreibt der Browser eine '
    + 'umbenannte Kopie der ganzen Datei an ihre Stelle: Besitzer, Links und Attribute der Datei bleiben nicht '
    + 'erhalten, und auf dem Datenträger muss Platz für die Kopie sein. Der Befehl {command} erhält all das. Der '
    + 'Browser sperrt nichts: Eine Änderung, die ein anderes Programm an der Datei vornimmt, während die Kopie '
    + 'eingesetzt wird, geht verloren; wo andere Programme in die Datei schreiben könnten, nehmen Sie den Befehl, '
    + 'der die Datei sperrt.',
  dropInPlace: 'Abgelegte Dateien direkt umbenennen (als umbenannte Kopie, wie oben)',
  resultsHeading: 'Ergebnisse',
  noneYet: 'Noch keine.',
  onlyFailures: 'Nur die nicht umbenannten Dateien zeigen',
  saveZip: 'Alle umbenannten Dateien als eine .zip speichern',
  saveFolder: 'Alle umbenannten Dateien in einen Ordner speichern\u2026',
  appName: 'objtweak',
  appShortName: 'objtweak',
  appDescription: 'Benennt das Feld PS2FLAG von Objektmodulen einmalig und direkt in PS2FLBF um.',

  // The table, its folder choice and clear control, and the saves into a folder.
  headingVerdict: ': {verdict}',
  statusHeard: 'Exit-Status ',
  statusNone: 'keiner',
  saveShort: 'Speichern',
  othersLeftOut: {
    one: '{summary}; {count} weitere Datei ausgelassen, kein .obj-Modul',
    other: '{summary}; {count} weitere Dateien ausgelassen, keine .obj-Module',
  },
  keptInFolder: 'Nicht im Ordner gespeichert: {file} war schon dort und wurde belassen.',
  appearedInFolder: 'Nicht im Ordner gespeichert: Ein anderes Programm hat {file} während des Speicherns dort '
    + 'angelegt; es wurde belassen.',
  notWrittenInFolder: 'Nicht im Ordner gespeichert: Der Browser konnte {file} nicht schreiben.',
  appeared: 'Belassen, da ein anderes Programm sie während des Speicherns dort angelegt hat',
  refusedInFolder: 'Nicht im Ordner gespeichert: Der Browser erlaubt den Namen {file} dort nicht.',
  nameRefused: 'Nicht gespeichert, da der Browser solche Namen in einem Ordner nicht erlaubt',
  tooLargeInPlace: 'Nicht direkt umbenannt: Die Datei ist größer als {most}, und der Browser braucht so lange, um '
    + 'eine umbenannte Kopie einer so großen Datei an ihre Stelle zu setzen, dass eine Änderung, die ein anderes '
    + 'Programm inzwischen an ihr vornähme, verloren ginge. Speichern Sie stattdessen die umbenannte Kopie, oder '
    + 'benennen Sie die Datei mit dem Befehl objtweak direkt um; er sperrt die Datei.',
  inPlaceMost: '4 MiB',
  savingIntoFolder: {
    one: 'Wird in den Ordner gespeichert: {done} von {count} Datei.',
    other: 'Wird in den Ordner gespeichert: {done} von {count} Dateien.',
  },
  savingZip: {
    one: '{file} wird gespeichert: {done} von {count} Datei.',
    other: '{file} wird gespeichert: {done} von {count} Dateien.',
  },
  holdingZip: {
    one: '{file} wird erstellt: {done} von {count} Datei.',
    other: '{file} wird erstellt: {done} von {count} Dateien.',
  },
  dropNote: 'Oder Dateien und Ordner irgendwo auf dieser Seite ablegen.',
  folderLabel: 'Oder ein Ordner: seine .obj-Module, auch in Unterordnern:',
  pickFolder: 'Ordner wählen\u2026',
  clear: 'Ergebnisse löschen',
  columnFile: 'Datei',
  columnVerdict: 'Ergebnis',
  columnStatus: 'Status',
  columnSave: 'Speichern',
  // A save of all's last word, kept past the start of the next run.
  previousSave: 'Speicherung aller des letzten Laufs:',
  dismissSave: 'Ausblenden',
  dismissSaveLabel: 'Speicherung aller des letzten Laufs ausblenden',
};
