'use strict';

// The page's own texts in Spanish, by the keys of the English table.
texts.es = {
  verdictRenamed: 'Renombrado: el campo de indicador ahora dice PS2FLBF.',
  verdictRenamedInPlace: 'Renombrado en su sitio (el navegador sustituyó el archivo por una copia renombrada): el '
    + 'campo de indicador ahora dice PS2FLBF. Un cambio que otro programa hiciera en el archivo mientras se '
    + 'colocaba la copia se perdería; si otros programas pueden estar escribiendo en él, use el comando objtweak, '
    + 'que bloquea el archivo.',
  verdictRenamedBefore: 'Ya renombrado: el campo de indicador ya dice PS2FLBF, así que no se cambió nada.',
  verdictDataError: 'No renombrado: el campo de indicador no dice ni PS2FLAG ni PS2FLBF. No se cambió nada.',
  verdictShortFile: 'No renombrado: el archivo termina antes que el campo de indicador. No se cambió nada.',
  verdictChanged: 'No renombrado: el navegador no pudo leer el archivo, que ha cambiado o desaparecido desde que '
    + 'se eligió. No se cambió nada. Vuelva a elegirlo.',
  verdictCannotOpen: 'No renombrado: no se pudo abrir el archivo. No se cambió nada.',
  verdictNotAllowed: 'No renombrado: no se permitió a la página escribir en el archivo. No se cambió nada.',
  verdictNotWritable: 'No renombrado: el navegador no dejó a la página escribir en el archivo, que puede ser de '
    + 'solo lectura o estar en una carpeta que lo es. No se cambió nada.',
  verdictNotWritten: 'No renombrado: el navegador no pudo escribir la copia renombrada, así que el archivo no '
    + 'cambió.',
  verdictChangedBeforeWrite: 'No renombrado: el archivo ha cambiado o desaparecido desde su ejecución, así que no '
    + 'se escribió nada. No se cambió nada. Vuelva a elegirlo.',
  verdictNotConfirmed: 'Sin confirmar: el navegador no pudo poner la copia renombrada en lugar del archivo, así que '
    + 'el archivo puede haber cambiado o no. Un archivo a su lado cuyo nombre termina en .crswap es la copia '
    + 'inacabada del navegador y se puede borrar.',
  verdictChangedDuringSwap: 'Sin confirmar: otro programa cambió el archivo mientras el navegador ponía la copia '
    + 'renombrada en su lugar.',
  verdictNotFinished: 'No renombrado: el comando no terminó. No se cambió nada.',
  verdictNotSaved: 'No guardado: el archivo ha cambiado o desaparecido desde que se eligió, así que no se pudo '
    + 'hacer la copia renombrada. Su archivo no cambió. Vuelva a elegirlo.',
  verdictOther: 'No renombrado: vea el mensaje del comando.',
  nowHolds: ' Ahora tiene {bytes}, con {field}.',
  bytes: { one: '{count} byte', many: '{count} de bytes', other: '{count} bytes' },
  noWholeField: 'ningún campo de indicador entero',
  theField: 'el campo de indicador {field}',
  unreadable: ' Ya no se puede leer.',

  kindRenamed: 'renombrado',
  kindRenamedBefore: 'ya renombrado',
  kindNotRenamed: 'no renombrado',
  kindNotConfirmed: 'sin confirmar',
  headingRenamedInPlace: 'renombrado en su sitio',
  headingNotSaved: 'no guardado',
  headingChangedDuringSwap: 'cambiado por otro programa',
  heading: '{name}: {verdict}',
  status: 'Estado de salida {status}',
  noStatus: 'Sin estado de salida',
  printed: 'Lo que mostró el comando',

  files: { one: '{count} archivo', many: '{count} de archivos', other: '{count} archivos' },
  kindCount: '{kind}: {count}',
  filesByKind: '{files} ({kinds})',
  finished: 'Terminado: {files}',
  progress: '{done} de {files}',
  listSeparator: ', ',

  save: 'Guardar {name} renombrado',
  nothingSavedOf: 'No se guardó nada de {name}.',
  notAsked: 'No se guardó nada: el navegador no preguntó dónde guardar {name}.',
  tooLargeToHold: 'No guardado: {name} supera {most}, lo máximo que esta página guarda para una descarga. '
    + 'Guárdelo en Chrome o Edge, o renómbrelo con el comando objtweak.',
  beingSaved: 'El navegador está guardando {name}.',
  savedAs: 'Guardado como {name}.',
  couldNotWrite: 'No se guardó nada de {name}: el navegador no pudo escribir {file}.',
  heldMost: '1 GiB',

  leftOut: ' {what}: {names}.',
  changedAfterRun: 'No guardados, porque cambiaron o desaparecieron tras su ejecución',
  nothingSaved: 'No se guardó nada.{notes}',
  nothingSavedOfZip: 'No se guardó nada de {name}.{notes}',
  changedInZip: 'No se guardó nada: {name} cambió o desapareció mientras se guardaba en {file}. Vuelva a '
    + 'elegirlo y guarde otra vez.',
  savedInZip: {
    one: 'Se guardó {count} archivo renombrado en {file}.{notes}',
    many: 'Se guardaron {count} de archivos renombrados en {file}.{notes}',
    other: 'Se guardaron {count} archivos renombrados en {file}.{notes}',
  },
  zipCouldNotWrite: 'No se guardó nada: el navegador no pudo escribir {file}.',
  zipBeingSaved: {
    one: 'El navegador está guardando {file}: {count} archivo renombrado.{notes}',
    many: 'El navegador está guardando {file}: {count} de archivos renombrados.{notes}',
    other: 'El navegador está guardando {file}: {count} archivos renombrados.{notes}',
  },
  zipTooLarge: 'No se guardó nada: los archivos son demasiado grandes para un solo .zip, que admite como mucho '
    + '4 GiB y 65\u00a0535 archivos. Guárdelos en una carpeta, o de uno en uno.',
  eachTooLarge: 'No guardados, porque cada uno supera los {most} que esta página guarda para una descarga; '
    + 'guárdelos en Chrome o Edge, o renómbrelos con el comando objtweak',
  inParts: 'Los archivos renombrados suman más de {most}, lo máximo que esta página guarda para un .zip: '
    + 'guárdelos como {count} archivos .zip, de uno en uno.{notes}',
  partName: 'renamed-{number}.zip',
  savePart: {
    one: 'Guardar {name} ({count} archivo)',
    many: 'Guardar {name} ({count} de archivos)',
    other: 'Guardar {name} ({count} archivos)',
  },
  folderUnread: 'No se guardó nada: el navegador no pudo leer la carpeta {name}.',
  replace: '{name} ya está en esa carpeta. ¿Sustituirlo por la copia renombrada?',
  numbered: 'Numerados, porque otro archivo renombrado tenía el nombre',
  kept: 'Dejados como estaban, sin sustituir',
  notWrittenThere: 'No guardados, porque el navegador no pudo escribirlos',
  savedInFolder: {
    one: 'Se guardó {count} archivo renombrado en la carpeta {name}.{notes}',
    many: 'Se guardaron {count} de archivos renombrados en la carpeta {name}.{notes}',
    other: 'Se guardaron {count} archivos renombrados en la carpeta {name}.{notes}',
  },

  pageTitle: 'objtweak: renombrar el campo PS2FLAG de módulos objeto',
  about: 'Renombra el campo de indicador de los archivos de módulos objeto de PS2FLAG a PS2FLBF, igual que el '
    + 'comando {command}. Sus archivos se quedan en este equipo: esta página solo lee el campo y no envía nada a '
    + 'ninguna parte.',
  languageLabel: 'Idioma',
  languageOfBrowser: 'El del navegador ({language})',
  chooseHeading: 'Elegir archivos de módulos',
  filesLabel: 'Archivos de módulos para renombrar (cada copia renombrada se guarda como un archivo propio):',
  pickInPlace: 'Elegir archivos para renombrar en su sitio\u2026',
  inPlaceNote: 'El navegador pregunta antes de dejar que la página escriba en ellos. En su sitio, el navegador '
    + 'escribe una copia renombrada del archivo entero donde estaba el archivo: no se conservan su propietario, '
    + 'enlaces ni atributos, y el disco necesita espacio para la copia. El comando {command} los conserva todos. '
    + 'El navegador no bloquea nada: un cambio que otro programa haga en el archivo mientras se coloca la copia se '
    + 'pierde; si otros programas pueden estar escribiendo en él, use el comando, que bloquea el archivo.',
  dropInPlace: 'Renombrar en su sitio los archivos soltados (con una copia renombrada, como arriba)',
  resultsHeading: 'Resultados',
  noneYet: 'Ninguno todavía.',
  onlyFailures: 'Mostrar solo los archivos no renombrados',
  saveZip: 'Guardar todos los renombrados en un .zip',
  saveFolder: 'Guardar todos los renombrados en una carpeta\u2026',
  appName: 'objtweak',
  appShortName: 'objtweak',
  appDescription: 'Renombra una vez, en su sitio, el campo PS2FLAG de módulos objeto a PS2FLBF.',

  // The table, its folder choice and clear control, and the saves into a folder.
  headingVerdict: ': {verdict}',
  statusHeard: 'Estado de salida ',
  statusNone: 'ninguno',
  saveShort: 'Guardar',
  othersLeftOut: {
    one: '{summary}; {count} archivo más omitido, no es un módulo .obj',
    many: '{summary}; {count} de archivos más omitidos, no son módulos .obj',
    other: '{summary}; {count} archivos más omitidos, no son módulos .obj',
  },
  keptInFolder: 'No guardado en la carpeta: {file} ya estaba allí y se dejó como estaba.',
  appearedInFolder: 'No guardado en la carpeta: otro programa creó {file} allí durante el guardado, y se dejó como '
    + 'estaba.',
  notWrittenInFolder: 'No guardado en la carpeta: el navegador no pudo escribir {file}.',
  appeared: 'Dejados como estaban, porque otro programa los creó allí durante el guardado',
  refusedInFolder: 'No guardado en la carpeta: el navegador no permite allí el nombre {file}.',
  nameRefused: 'No guardados, porque el navegador no permite esos nombres en una carpeta',
  tooLargeInPlace: 'No renombrado en su sitio: el archivo supera {most}, y el navegador tarda tanto en poner en su '
    + 'lugar una copia renombrada de un archivo tan grande que un cambio que otro programa hiciera en él entretanto '
    + 'se perdería. Guarde en cambio la copia renombrada, o renombre el archivo en su sitio con el comando objtweak, '
    + 'que bloquea el archivo.',
  inPlaceMost: '4 MiB',
  savingIntoFolder: {
    one: 'Guardando en la carpeta: {done} de {count} archivo.',
    many: 'Guardando en la carpeta: {done} de {count} de archivos.',
    other: 'Guardando en la carpeta: {done} de {count} archivos.',
  },
  savingZip: {
    one: 'Guardando {file}: {done} de {count} archivo.',
    many: 'Guardando {file}: {done} de {count} de archivos.',
    other: 'Guardando {file}: {done} de {count} archivos.',
  },
  holdingZip: {
    one: 'Creando {file}: {done} de {count} archivo.',
    many: 'Creando {file}: {done} de {count} de archivos.',
    other: 'Creando {file}: {done} de {count} archivos.',
  },
  dropNote: 'O suelte archivos y carpetas en cualquier parte de esta página.',
  folderLabel: 'O una carpeta: sus módulos .obj, también en sus subcarpetas:',
  pickFolder: 'Elegir una carpeta\u2026',
  clear: 'Borrar los resultados',
  columnFile: 'Archivo',
  columnVerdict: 'Resultado',
  columnStatus: 'Estado',
  columnSave: 'Guardar',
  // A save of all's last word, kept past the start of the next run.
  previousSave: 'Guardado de todo de la ejecución anterior:',
  dismissSave: 'Descartar',
  dismissSaveLabel: 'Descartar el guardado de todo de la ejecución anterior',
};
